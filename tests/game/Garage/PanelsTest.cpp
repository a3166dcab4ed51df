#include <cmath>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Garage/GarageFixture.h"
#include "game/Garage/PanelBase.h"
#include "game/Garage/PanelManager.h"

using engine::Vec2;
using garagetest::GarageTest;

namespace {

struct PanelCase {
    const char* strip;  // the strip button
    const char* panel;  // the panel's object under the canvas
};
const PanelCase kPanels[] = {{"Race", "Races"}, {"Upgrades", "Upgrades"}, {"Customize", "Customize"}};

engine::ui::RectTransform* Rect(engine::Scene& scene, const std::string& path) {
    engine::GameObject* g = scene.Find(path);
    return g ? g->GetComponent<engine::ui::RectTransform>() : nullptr;
}

}  // namespace

TEST_F(GarageTest, AStripButtonClicksThenSlidesItsPanelInAndTheStripOutTogetherWithItsCameraAtThePress) {
    Launch();
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(c.panel);
        const std::string path = std::string("GarageCanvas/") + c.panel;
        auto* panel = Get<Garage::PanelBase>(path);
        auto* rect = Rect(scene(), path);
        auto* strip = Rect(scene(), "GarageCanvas/Strip");
        ASSERT_TRUE(panel && rect && strip);
        const Vec2 rest = rect->AnchoredPosition();
        EXPECT_EQ(rest, panel->InitPos()) << "it rests where it was laid out";
        EXPECT_FLOAT_EQ(strip->AnchoredPosition().y, 200.0f);

        const int before = clicks;
        ASSERT_TRUE(Tap(std::string("GarageCanvas/Strip/") + c.strip));
        EXPECT_EQ(clicks, before + 1) << "the strip button clicks";
        // The camera is switched at the press, not at the end of the slide.
        EXPECT_TRUE(panel->_cam->Enabled());
        Step();
        EXPECT_EQ(scene().System<engine::CameraBrain>().LiveCamera(), panel->_cam.get());

        // Halfway through the half second both are where InOutBack puts them.
        StepSeconds(0.25f - 2 * garagetest::kDt);
        const float eased = engine::Evaluate(engine::Ease::InOutBack, 0.5f);
        const Vec2 panelMid = rest + (Vec2(0.0f) - rest) * eased;
        EXPECT_NEAR(rect->AnchoredPosition().x, panelMid.x, 1.0f);
        EXPECT_NEAR(rect->AnchoredPosition().y, panelMid.y, 1.0f);
        EXPECT_NEAR(strip->AnchoredPosition().y, 200.0f + (-600.0f - 200.0f) * eased, 1.0f);
        StepSeconds(0.3f);
        EXPECT_EQ(rect->AnchoredPosition(), Vec2(0.0f));
        EXPECT_FLOAT_EQ(strip->AnchoredPosition().y, -600.0f);

        // Back: no sound, the panel home exactly, the camera off, the strip up again.
        ASSERT_TRUE(Tap(path + "/Back"));
        EXPECT_EQ(clicks, before + 1) << "the back button makes no sound";
        EXPECT_FALSE(panel->_cam->Enabled());
        StepSeconds(0.6f);
        EXPECT_EQ(rect->AnchoredPosition(), rest);
        EXPECT_FLOAT_EQ(strip->AnchoredPosition().y, 200.0f);
        StepSeconds(1.0f);
        EXPECT_EQ(scene().System<engine::CameraBrain>().LiveCamera()->gameObject().Name(), "Garage Camera");
    }
}

TEST_F(GarageTest, TheStripTakesNoSecondTapWhileItSlidesAway) {
    Launch();
    ASSERT_TRUE(Tap("GarageCanvas/Strip/Upgrades"));
    Step(3);
    // A quick second tap on the moving strip would open a second panel over the first.
    Tap("GarageCanvas/Strip/Customize");
    StepSeconds(0.6f);
    EXPECT_TRUE(Get<Garage::PanelBase>("GarageCanvas/Upgrades")->Shown());
    EXPECT_FALSE(Get<Garage::PanelBase>("GarageCanvas/Customize")->Shown());
    EXPECT_FALSE(Get<Garage::PanelBase>("GarageCanvas/Customize")->_cam->Enabled());
    // Back brings the strip and its taps back.
    ASSERT_TRUE(Tap("GarageCanvas/Upgrades/Back"));
    StepSeconds(0.6f);
    ASSERT_TRUE(Tap("GarageCanvas/Strip/Customize"));
    EXPECT_TRUE(Get<Garage::PanelBase>("GarageCanvas/Customize")->Shown());
}

// A panel laid out anywhere comes home to exactly that place.
TEST(PanelBase, APanelReturnsExactlyToWhereItWasLaidOut) {
    const Vec2 layouts[] = {{1234.5f, -17.25f}, {-980.0f, 0.0f}, {0.0f, -700.0f}, {3.0f, 4000.0f}};
    for (const Vec2& at : layouts) {
        engine::Scene scene;
        engine::GameObject& canvas = scene.CreateGameObject("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        engine::ui::RectTransform& r = engine::ui::CreateUiObject(canvas, "Panel");
        r.SetAnchoredPosition(at);
        auto& panel = r.gameObject().AddComponent<Garage::PanelBase>();
        panel.Show(true);
        scene.StepFrames(40, garagetest::kDt);
        EXPECT_EQ(r.AnchoredPosition(), Vec2(0.0f));
        panel.Show(false);
        scene.StepFrames(40, garagetest::kDt);
        EXPECT_EQ(r.AnchoredPosition(), at);
    }
}
