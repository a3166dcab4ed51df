// The race's pause menu in the first-launch race: the button and the interruptions pause the game,
// the pause and a tutorial prompt's stopped clock compose, and restart and back to the garage are
// abandons that leave the save as it was.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/UiAutomation.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Game/GameCore.h"
#include "game/Game/PauseView.h"
#include "game/Game/TutorialView.h"
#include "game/Properties/DriverPropertiesSO.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/RecordingPublisher.h"
#include "game/SaveDirFixture.h"
#include "game/Scenes/GameSession.h"
#include "game/Vorlo/Data/JsonValue.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

class PauseViewTest : public testsupport::SaveDirTest {
protected:
    void SetUp() override {
        SaveDirTest::SetUp();
        Scenes::GameSessionOptions o;
        o.dataDir = DataPath();
        o.seed = 5;
        session.emplace(o);
        Steps(1);  // the first launch: the tutorial race starts, its vitals prompt up
        ASSERT_NE(Core().CurrentRace(), nullptr);
        race = Core().CurrentRace()->Name();
        ASSERT_NE(TutorialView::Find(), nullptr);
        ASSERT_EQ(TutorialView::Find()->ShownPrompt(), 1) << "the vitals prompt holds the start";
        publisher.calls.clear();
        if (keepPrompt) return;
        TapTheRace();  // the player reads the prompt and taps it away
        Steps(120);    // under way
    }
    void TearDown() override {
        session.reset();
        engine::Application::SetInterrupted(engine::Interruption::Hidden, false);
        SaveDirTest::TearDown();
    }

    engine::Scene& Scene() { return session->scene(); }
    GameCore& Core() { return GameCore::Instance(); }
    void Steps(int n) { Scene().StepFrames(n, kStep); }
    PauseView& View() { return *Scene().FindObjectOfType<PauseView>(); }
    double GameTime() { return Scene().clock().time; }

    // Taps the visible widget at `path` under the race (e.g. "PauseMenu/PauseButton") and runs a step.
    bool Tap(const std::string& path) {
        auto match = engine::ui::FindWidget(Scene(), {race + "/" + path, ""});
        if (!match || !match->reachable) return false;
        engine::ui::TapAt(Scene(), match->center);
        Steps(1);
        return true;
    }
    // A tap on the race itself, away from every button (and from the pause menu's panel).
    void TapTheRace() {
        engine::ui::TapAt(Scene(), engine::Vec2(1500.0f, 450.0f));
        Steps(1);
    }
    std::string Saved(const char* key) {
        auto json = Vorlo::Data::Json::parse(ReadSave());
        return json.contains(key) ? json[key].get<std::string>() : "";
    }

    engine::LogCapture log;
    testsupport::RecordingPublisher publisher;
    std::optional<Scenes::GameSession> session;
    std::string race;
    bool keepPrompt = false;  // SetUp leaves the tutorial's first prompt on screen
};

class PauseDuringPromptTest : public PauseViewTest {
protected:
    void SetUp() override {
        keepPrompt = true;
        PauseViewTest::SetUp();
    }
};

}  // namespace

TEST_F(PauseViewTest, ThePauseButtonStopsGameTimeUntilResume) {
    ASSERT_TRUE(Tap("PauseMenu/PauseButton"));
    EXPECT_TRUE(View().IsOpen());
    EXPECT_TRUE(Scene().Paused());
    const double stopped = GameTime();
    Steps(180);
    EXPECT_EQ(GameTime(), stopped) << "three seconds in the menu are no game time";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the pause leaves the time scale alone";
    ASSERT_TRUE(Tap("PauseMenu/Menu/Panel/Resume"));
    EXPECT_FALSE(View().IsOpen());
    Steps(60);
    EXPECT_NEAR(GameTime(), stopped + 1.0, 1e-6) << "it runs again from where it stood";
    EXPECT_TRUE(publisher.calls.empty()) << "a pause is no level event";
}

// The menu holds the sound and haptics switches: the settings drawer opens while the game is paused,
// and each toggle switches its feature for the game and saves it.
TEST_F(PauseViewTest, TheMenuSwitchesSoundAndHapticsOff) {
    ASSERT_TRUE(Tap("PauseMenu/PauseButton"));
    ASSERT_TRUE(Tap("PauseMenu/Menu/Panel/SettingsRow/Settings/Toggle"));
    Steps(30);  // the drawer's 0.25 s, paused
    ASSERT_TRUE(Tap("PauseMenu/Menu/Panel/SettingsRow/Settings/Sound"));
    ASSERT_TRUE(Tap("PauseMenu/Menu/Panel/SettingsRow/Settings/Haptic"));
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.0f);
    EXPECT_FALSE(engine::Haptics::Enabled());
    EXPECT_EQ(Saved("sound_enabled"), "false");
    EXPECT_EQ(Saved("haptic_enabled"), "false");
    EXPECT_TRUE(View().IsOpen()) << "the switches leave the menu open";
}

// Every interruption the platform reports opens the menu, also one that began and ended between two
// frames (a page hidden and shown again while no frame ran).
TEST_F(PauseViewTest, AnInterruptionOpensTheMenu) {
    using engine::Interruption;
    for (Interruption why : {Interruption::Hidden, Interruption::Unfocused, Interruption::Upright}) {
        SCOPED_TRACE(int(why));
        engine::Application::SetInterrupted(why, true);
        engine::Application::SetInterrupted(why, false);
        Steps(1);
        EXPECT_TRUE(View().IsOpen());
        const double stopped = GameTime();
        Steps(30);
        EXPECT_EQ(GameTime(), stopped);
        ASSERT_TRUE(Tap("PauseMenu/Menu/Panel/Resume"));
        Steps(30);
        EXPECT_GT(GameTime(), stopped);
    }
}

// The tutorial's prompt that stopped the clock stays through a pause: the taps that open and close
// the menu never reach it, and the first tap on the race afterwards takes it away and lets the race
// go on.
TEST_F(PauseDuringPromptTest, APauseDuringATutorialPromptLeavesThePromptToItsOwnTap) {
    TutorialView& tutorial = *TutorialView::Find();
    Steps(10);
    const double frozen = GameTime();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the prompt stops the clock";

    ASSERT_TRUE(Tap("PauseMenu/PauseButton"));
    EXPECT_TRUE(Scene().Paused());
    EXPECT_EQ(tutorial.ShownPrompt(), 1) << "the tap that pauses is the menu's";
    TapTheRace();  // on the dimmed race, in the menu
    EXPECT_EQ(tutorial.ShownPrompt(), 1) << "taps while paused are the menu's";
    ASSERT_TRUE(Tap("PauseMenu/Menu/Panel/Resume"));
    EXPECT_EQ(tutorial.ShownPrompt(), 1) << "the tap that resumes is the menu's too";
    EXPECT_FALSE(View().IsOpen());
    Steps(60);
    EXPECT_EQ(GameTime(), frozen) << "the prompt still holds the clock";

    TapTheRace();
    EXPECT_EQ(tutorial.ShownPrompt(), 0) << "a tap on the race takes the prompt away";
    Steps(60);
    EXPECT_GT(GameTime(), frozen);
}

// Back to the garage abandons the race: the garage is back, the save holds the level and money it
// held, and analytics hear the level failed. The clock is whole again even if a prompt had stopped it.
TEST_F(PauseViewTest, BackToTheGarageAbandonsTheRaceAndKeepsTheSave) {
    const std::string level = Saved("level"), money = Saved("money");
    engine::Time::SetTimeScale(0.0f);  // as a prompt on screen would leave it
    ASSERT_TRUE(Tap("PauseMenu/PauseButton"));
    ASSERT_TRUE(Tap("PauseMenu/Menu/Panel/Garage"));
    Steps(2);
    EXPECT_EQ(Core().CurrentRace(), nullptr);
    EXPECT_EQ(Scene().Find(race), nullptr);
    EXPECT_TRUE(Scene().Find("Garage") != nullptr) << "the garage is shown";
    EXPECT_FALSE(Scene().Paused());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(Saved("level"), level) << "an abandoned race is not a race ended";
    EXPECT_EQ(Saved("money"), money);
    EXPECT_EQ(Saved("tutorial"), "true");
    EXPECT_EQ(publisher.calls, std::vector<std::string>{"level_fail 0"});
}

// Restart abandons the race and starts the same one again, afresh.
TEST_F(PauseViewTest, RestartAbandonsTheRaceAndStartsItAgain) {
    const std::string level = Saved("level"), money = Saved("money");
    const engine::GameObject* old = Core().CurrentRace();
    ASSERT_TRUE(Tap("PauseMenu/PauseButton"));
    ASSERT_TRUE(Tap("PauseMenu/Menu/Panel/Restart"));
    Steps(2);
    ASSERT_NE(Core().CurrentRace(), nullptr);
    EXPECT_NE(Core().CurrentRace(), old);
    EXPECT_EQ(Core().CurrentRace()->Name(), race);
    EXPECT_EQ(Scene().FindObjectsOfType<PauseView>().size(), 1u) << "one race only";
    EXPECT_FALSE(Scene().Paused());
    EXPECT_FALSE(View().IsOpen());
    EXPECT_EQ(Saved("level"), level);
    EXPECT_EQ(Saved("money"), money);
    EXPECT_EQ(publisher.calls, (std::vector<std::string>{"level_fail 0", "level_start 0"}));
    EXPECT_EQ(TutorialView::Find()->ShownPrompt(), 1) << "the tutorial begins again with its first prompt";
    TapTheRace();
    const double start = GameTime();
    Steps(60);
    EXPECT_GT(GameTime(), start) << "the new race runs";
}

// Once the player's car has finished, the race plays its end and pays its prize: it can no longer be
// left from the pause, which only resumes.
TEST_F(PauseViewTest, AfterThePlayersFinishThePauseOnlyResumes) {
    for (auto* car : Scene().FindObjectsOfType<Racing::Car::CarStateManager>())
        if (car->PropertyManager->Driver->IsPlayer) car->RaceInfo->Finished.SetValue(true);
    Steps(1);
    EXPECT_FALSE(Tap("PauseMenu/PauseButton")) << "no pause button after the finish";
    engine::Application::SetInterrupted(engine::Interruption::Hidden, true);
    Steps(1);
    EXPECT_TRUE(View().IsOpen()) << "an interruption still pauses";
    EXPECT_FALSE(Tap("PauseMenu/Menu/Panel/Restart"));
    EXPECT_FALSE(Tap("PauseMenu/Menu/Panel/Garage"));
    engine::Application::SetInterrupted(engine::Interruption::Hidden, false);
    EXPECT_TRUE(Tap("PauseMenu/Menu/Panel/Resume"));
    EXPECT_FALSE(Scene().Paused());
}
