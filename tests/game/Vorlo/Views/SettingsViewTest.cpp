/*
 * Drives the settings drawer through real taps and checks the same choice in four places: the
 * switch's icon, the save file, the audio volume and the haptics flag. Launch builds a small scene
 * over the test's save folder and runs one frame; Press then taps a part and runs another, so each
 * check sees a settled frame. Volume, haptics and the click hook are global and outlive a scene,
 * so they are reset around every test. The last test starts a whole game session in place of the
 * small scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAutomation.h"
#include "game/Game/GameCore.h"
#include "game/Garage/UiSound.h"
#include "game/SaveDirFixture.h"
#include "game/Scenes/GameSession.h"
#include "game/Scenes/SettingsDrawer.h"
#include "game/Vorlo/Data/JsonValue.h"
#include "game/Vorlo/Data/VorloDataManager.h"
#include "game/Vorlo/Views/GameSettings.h"
#include "game/Vorlo/Views/SettingsView.h"

using Vorlo::Views::SettingsView;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The angle of a rotation about z, degrees (-180 .. 180).
float AngleZ(const engine::Quat& q) {
    // Turns the x axis and measures where it lands: at -60 degrees it becomes (0.5, -0.87), and
    // atan2 gives -60 back.
    const engine::Vec3 x = q * engine::Vec3(1.0f, 0.0f, 0.0f);
    return std::atan2(x.y, x.x) * 180.0f / 3.14159265f;
}

// One or two drawers on a canvas, over the save store and the settings service, as any screen has them.
class SettingsViewTest : public testsupport::SaveDirTest {
protected:
    void SetUp() override {
        SaveDirTest::SetUp();
        engine::Screen::SetSize(1920, 1080);
        // Both switches begin on, so an "off" seen later can only come from the test's own save or
        // presses.
        engine::AudioListener::SetVolume(1.0f);
        engine::Haptics::SetEnabled(true);
        // The hook captures this fixture, so TearDown has to clear it before the fixture goes
        // away.
        Garage::UiSound::Click = [this] { ++clicks; };
    }
    void TearDown() override {
        // The scene goes first, while the save folder and the click hook that its objects may use
        // are still there.
        scene.reset();
        engine::AudioListener::SetVolume(1.0f);
        engine::Haptics::SetEnabled(true);
        Garage::UiSound::Click = nullptr;
        SaveDirTest::TearDown();
    }
    void Launch(int drawers = 1) {
        // The old scene is destroyed before the new one is built, so a second Launch acts like a
        // restart over the same save.
        scene.reset();
        scene = std::make_unique<engine::Scene>();
        engine::Template main{
            "Main", [&](engine::Scene& s) -> engine::GameObject& {
                s.CreateGameObject("VorloDataManager").AddComponent<Vorlo::Data::VorloDataManager>();
                auto& canvas = s.CreateGameObject("Canvas");
                canvas.AddComponent<engine::ui::Canvas>();
                // Pointers from an earlier Launch refer to a destroyed scene.
                views.clear();
                for (int i = 0; i < drawers; ++i) {
                    engine::ui::RectTransform& screen =
                        engine::ui::CreateUiObject(canvas, "Screen " + std::to_string(i));
                    screen.Stretch();
                    engine::GameObject& holder = screen.gameObject();
                    Scenes::SettingsDrawerLayout layout;
                    // The drawers stand 400 apart, at x = 40 and x = 440, so a tap meant for one
                    // does not land on the other.
                    layout.position = engine::Vec2(40.0f + 400.0f * float(i), -40.0f);
                    views.push_back(&Scenes::BuildSettingsDrawer(holder, layout));
                }
                auto& settings = s.CreateGameObject("Settings");
                settings.AddComponent<Vorlo::Views::GameSettings>();
                return canvas;
            }};
        scene->Instantiate(main);
        // This frame applies the saved choice and starts the first closing animation, so tests
        // begin one frame in.
        scene->StepFrames(1, kDt);
    }
    SettingsView& view(int i = 0) { return *views[size_t(i)]; }
    engine::Transform& Part(const char* name, int i = 0) {
        // The name may be a path such as "Toggle/Icon" and must exist, since the result is used
        // without a check.
        return view(i).gameObject().FindChild(name)->transform();
    }
    void Press(const char* name, int i = 0) {
        // Taps wherever the part is now. A folded switch has scale 0, so tests open the drawer and
        // let it unfold before pressing one.
        const engine::Vec2 at = Part(name, i).Position();
        engine::ui::TapAt(*scene, at);
        scene->StepFrames(1, kDt);
    }
    std::string IconOf(const char* name, int i = 0) {
        return view(i)
            .gameObject()
            .FindChild(std::string(name) + "/Icon")
            ->GetComponent<engine::ui::Image>()
            ->GetSprite()
            .name;
    }
    // Reads the file again on every call, so it shows what was really written and not a value held
    // in memory.
    Vorlo::Data::Json Save() const { return Vorlo::Data::Json::parse(ReadSave()); }

    std::unique_ptr<engine::Scene> scene;
    std::vector<SettingsView*> views;
    int clicks = 0;
};

}  // namespace

TEST_F(SettingsViewTest, AFreshSaveHasBothOnAndSavesBothKeys) {
    Launch();
    EXPECT_EQ(IconOf("Sound"), "sound_on");
    EXPECT_EQ(IconOf("Haptic"), "haptics_on");
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 1.0f);
    EXPECT_TRUE(engine::Haptics::Enabled());
    // The values are stored as the strings "true" and "false", not as JSON booleans. They are
    // written here without any press.
    EXPECT_EQ(Save()["sound_enabled"], "true");
    EXPECT_EQ(Save()["haptic_enabled"], "true");
}

TEST_F(SettingsViewTest, TheTogglesSwitchTheWholeGameAndAreSavedWithoutAClick) {
    struct Case {
        const char* toggle;
        const char* key;
        const char* off;
    };
    for (const Case c :
         {Case{"Sound", "sound_enabled", "sound_off"}, Case{"Haptic", "haptic_enabled", "haptics_off"}}) {
        SCOPED_TRACE(c.toggle);
        // Each round starts afresh. The first one ends with its switch back on, so the second
        // finds both on in the save.
        Launch();
        Press("Toggle");
        // 20 frames are about 0.33 s, longer than the 0.25 s animation, so the switch is fully
        // unfolded when it is tapped.
        scene->StepFrames(20, kDt);
        Press(c.toggle);
        EXPECT_EQ(IconOf(c.toggle), c.off);
        EXPECT_EQ(Save()[c.key], "false");
        if (std::string(c.toggle) == "Sound") {
            EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.0f);
        } else {
            EXPECT_FALSE(engine::Haptics::Enabled());
        }
        Press(c.toggle);
        EXPECT_EQ(Save()[c.key], "true");
        EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 1.0f);
        EXPECT_TRUE(engine::Haptics::Enabled());
    }
    // Covers both rounds, six presses in all, the toggle's included.
    EXPECT_EQ(clicks, 0) << "the drawer's buttons play no click";
}

TEST_F(SettingsViewTest, ASavedChoiceHoldsFromTheFirstFrameBeforeAnyPress) {
    WriteSave(R"({"sound_enabled": "false", "haptic_enabled": "false"})");
    Launch();
    EXPECT_EQ(IconOf("Sound"), "sound_off");
    EXPECT_EQ(IconOf("Haptic"), "haptics_off");
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.0f);
    EXPECT_FALSE(engine::Haptics::Enabled());
}

TEST_F(SettingsViewTest, TheFirstRunPlaysTheClosingAnimationOnce) {
    Launch();
    // The first frame applied the start values: full size, icon at -60; 0.25 s later all folded away.
    EXPECT_NEAR(Part("Sound").LocalScale().x, 1.0f, 0.02f);
    EXPECT_NEAR(AngleZ(Part("Toggle/Icon").LocalRotation()), -60.0f, 1.0f);
    // 7 frames are about 0.12 s, close to the middle of the animation. The wide bounds leave the
    // shape of the easing open.
    scene->StepFrames(7, kDt);
    const float half = Part("Haptic").LocalScale().x;
    EXPECT_GT(half, 0.2f);
    EXPECT_LT(half, 0.8f);
    // Makes 16 frames, about 0.27 s, just past the end.
    scene->StepFrames(9, kDt);
    EXPECT_FLOAT_EQ(Part("Sound").LocalScale().x, 0.0f);
    EXPECT_FLOAT_EQ(Part("Haptic").LocalScale().x, 0.0f);
    EXPECT_NEAR(AngleZ(Part("Toggle/Icon").LocalRotation()), 0.0f, 1e-3f);
    EXPECT_FALSE(view().SettingsOpen());
}

TEST_F(SettingsViewTest, ASecondQuickPressStopsTheOpeningAndClosesFromTheFixedStart) {
    Launch();
    // Lets the first run's closing animation finish, so that it does not mix with the opening
    // tested next.
    scene->StepFrames(20, kDt);
    Press("Toggle");
    EXPECT_TRUE(view().SettingsOpen());
    // With the frame inside Press this is about 0.1 s, less than half of the opening.
    scene->StepFrames(5, kDt);
    EXPECT_LT(Part("Sound").LocalScale().x, 0.9f) << "the opening is under way";
    // The second press, looked at before its frame moves the new tweens on.
    view()._settingToggle->Click();
    EXPECT_FALSE(view().SettingsOpen());
    // The closing starts from scale 1 and -60 degrees, not from where the opening stood.
    EXPECT_FLOAT_EQ(Part("Sound").LocalScale().x, 1.0f);
    EXPECT_NEAR(AngleZ(Part("Toggle/Icon").LocalRotation()), -60.0f, 1e-3f);
    scene->StepFrames(16, kDt);
    EXPECT_FLOAT_EQ(Part("Sound").LocalScale().x, 0.0f);
    EXPECT_NEAR(AngleZ(Part("Toggle/Icon").LocalRotation()), 0.0f, 1e-3f);
}

// The garage's drawer and the pause menu's show the same two switches.
TEST_F(SettingsViewTest, TwoDrawersShowAndSwitchTheSameSettings) {
    Launch(2);
    Press("Toggle", 1);
    scene->StepFrames(20, kDt);
    Press("Sound", 1);
    // Drawer 0 was never touched, so its icon can only have changed through the shared setting.
    EXPECT_EQ(IconOf("Sound", 0), "sound_off");
    EXPECT_EQ(IconOf("Sound", 1), "sound_off");
    Press("Toggle", 0);
    scene->StepFrames(20, kDt);
    // This turns the sound back on, which shows that the press flips the shared value. A drawer
    // with its own copy, still on, would have switched it off.
    Press("Sound", 0);
    EXPECT_EQ(IconOf("Sound", 1), "sound_on");
    EXPECT_EQ(Save()["sound_enabled"], "true");
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 1.0f);
}

// The game applies the saved choice as it starts, whatever screen shows first: here the tutorial of a
// first launch, with the garage (and its drawer) hidden.
TEST_F(SettingsViewTest, TheGameAppliesTheSavedChoiceWhileTheGarageIsHidden) {
    // Only the two switches are saved and no tutorial progress, so the game still treats this as a
    // first launch.
    WriteSave(R"({"sound_enabled": "false", "haptic_enabled": "false"})");
    Scenes::GameSessionOptions o;
    // Must be the folder that WriteSave wrote to, or the session would start from default
    // settings.
    o.dataDir = DataPath();
    o.seed = 1;
    o.scene.standInRaces = true;
    Scenes::GameSession game(o);
    game.Step(kDt);
    // Stops the test if no race is running, since the garage might then be on screen and the
    // checks below would prove nothing.
    ASSERT_NE(GameCore::Instance().CurrentRace(), nullptr) << "the tutorial runs";
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.0f);
    EXPECT_FALSE(engine::Haptics::Enabled());
}
