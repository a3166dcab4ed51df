/*
 * Tests the money counter, the coin burst and the screen cover of GameView by stepping a small
 * interface scene through time. SetUp builds the scene with a GameCore, whose profile the view
 * shows and credits, and a coin template whose copies can be counted. A test then starts an effect
 * and samples the coins, the profile or the overlay at moments just before and after the effect
 * should finish.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Game/GameCore.h"
#include "game/Game/GameView.h"
#include "game/SaveDirFixture.h"

namespace {

// A coin: a small interface element the view copies ten times per burst.
struct Coin : engine::Component {};

class GameViewTest : public testsupport::SaveDirTest {
protected:
    void SetUp() override {
        // The base fixture prepares the save directory, so it has to run before GameCore is
        // created and loads a profile.
        SaveDirTest::SetUp();
        scene = std::make_unique<engine::Scene>();
        engine::Template main{"Main", [this](engine::Scene& s) -> engine::GameObject& {
                                  auto& root = s.CreateGameObject("Main");
                                  root.AddComponent<engine::ui::Canvas>();
                                  s.CreateGameObject("GameCore", &root).AddComponent<GameCore>();
                                  auto& label = engine::ui::CreateUiObject(s, "Money", &root);
                                  label.transform().SetPosition({1700.0f, 1000.0f, 0.0f});
                                  auto& text = label.gameObject().AddComponent<engine::ui::Text>();
                                  auto& viewObject = engine::ui::CreateUiObject(s, "GameView", &root);
                                  view = &viewObject.gameObject().AddComponent<GameView>();
                                  // The label and the coin template are assigned while the scene
                                  // is being built, ahead of the first frame.
                                  view->_money = &text;
                                  view->_moneyPrefab = {"Coin", [](engine::Scene& sc) -> engine::GameObject& {
                                                            auto& c = engine::ui::CreateUiObject(sc, "Coin");
                                                            c.gameObject().AddComponent<Coin>();
                                                            return c.gameObject();
                                                        }};
                                  return root;
                              }};
        scene->Instantiate(main);
        // One frame lets the components start, so each test begins with a running view.
        scene->Step(1.0f / 60.0f);
    }
    void TearDown() override {
        // The scene goes first, while the save directory is still there for anything its
        // components write as they are destroyed.
        scene.reset();
        SaveDirTest::TearDown();
    }
    int Money() const { return GameCore::Profile().Money.Value(); }
    // Counts by component, so objects that are not coins do not matter and a coin drops out once
    // it is destroyed.
    size_t Coins() const { return scene->FindObjectsOfType<Coin>().size(); }

    std::unique_ptr<engine::Scene> scene;
    GameView* view = nullptr;
};

}  // namespace

TEST_F(GameViewTest, CounterShowsTheMoneyWithTheCoinSprite) {
    // No frame is stepped before the text is read, so the counter has to follow the change of
    // value itself.
    GameCore::Profile().Money.SetValue(1200);
    EXPECT_EQ(view->_money->GetText(), "1200 <sprite=0>");
}

TEST_F(GameViewTest, BurstCreditsOnceAfterOneSecondAndEveryCoinLands) {
    // Amounts are compared with the balance at the start, so the test does not rest on what a new
    // profile holds.
    int before = Money();
    view->AddMoney(500, {960.0f, 540.0f});
    EXPECT_EQ(Coins(), 10u);
    // The samples fall at 0.95, 1.05 and 1.55 s, on both sides of the credit and after the last
    // landing. The two further seconds would reveal a second credit.
    scene->StepSeconds(0.95);
    EXPECT_EQ(Money(), before);
    scene->StepSeconds(0.1);
    EXPECT_EQ(Money(), before + 500);
    scene->StepSeconds(0.5);
    EXPECT_EQ(Coins(), 0u) << "every coin lands within 1.5 s";
    scene->StepSeconds(2.0);
    EXPECT_EQ(Money(), before + 500) << "credited once";
    EXPECT_FLOAT_EQ(view->_money->transform().LocalScale().x, 1.0f) << "the counter's punch settles";
}

// Each coin bursts out over 0.25 s to a random point of a 300 by 300 square centred where the prize
// was shown: (x + (r1 - 0.5) * 300, y + (r2 - 0.5) * 300) with two fresh draws per coin.
TEST_F(GameViewTest, TheCoinsBurstOverAThreeHundredSquareInAQuarterSecond) {
    const engine::Vec2 from(960.0f, 540.0f);
    // The same seed is set again before AddMoney, so the view draws the very numbers predicted
    // here. This holds while it draws x before y for each coin and takes no other number in
    // between.
    engine::Random::InitState(21);
    std::vector<engine::Vec2> expected;
    for (int i = 0; i < 10; ++i) {
        const float r1 = engine::Random::Value();
        const float r2 = engine::Random::Value();
        // A draw of 0 gives x = 960 - 150 = 810 and one of 0.5 gives the centre, so x lies between
        // 810 and 1110 and y between 390 and 690.
        expected.emplace_back(from.x + (r1 - 0.5f) * 300.0f, from.y + (r2 - 0.5f) * 300.0f);
    }
    engine::Random::InitState(21);
    view->AddMoney(100, from);
    std::vector<engine::Transform*> coins;
    // Matched to the predictions by index, so the search has to return the coins in the order they
    // were made. The pointers stay good because the samples come before any coin lands.
    for (auto* c : scene->FindObjectsOfType<Coin>()) coins.push_back(&c->transform());
    ASSERT_EQ(coins.size(), 10u);
    scene->StepSeconds(0.2);
    bool anyOnTheWay = false;
    for (size_t i = 0; i < coins.size(); ++i) {
        const engine::Vec3 p = coins[i]->Position();
        // One coin still on its way is enough, since a coin whose target is near the centre may be
        // within a unit of it already.
        anyOnTheWay = anyOnTheWay || glm::distance(engine::Vec2(p.x, p.y), expected[i]) > 1.0f;
    }
    EXPECT_TRUE(anyOnTheWay) << "still bursting before 0.25 s";
    // Runs to one frame past 0.25 s, so rounding in the frame times cannot leave the burst
    // unfinished. The coins must still be at their targets then.
    scene->StepSeconds(0.05 + 1.0 / 60.0);
    for (size_t i = 0; i < coins.size(); ++i) {
        const engine::Vec3 p = coins[i]->Position();
        EXPECT_NEAR(p.x, expected[i].x, 0.01f) << "coin " << i;
        EXPECT_NEAR(p.y, expected[i].y, 0.01f) << "coin " << i;
    }
}

TEST_F(GameViewTest, OverlappingBurstsEachCreditTheirOwnAmount) {
    int before = Money();
    view->AddMoney(100, {0.0f, 0.0f});
    scene->StepSeconds(0.2);
    // The first burst is still 0.8 s from its credit, so both amounts are pending together and
    // neither may replace the other.
    view->AddMoney(200, {0.0f, 0.0f});
    scene->StepSeconds(3.0);
    EXPECT_EQ(Money(), before + 300);
}

TEST_F(GameViewTest, DeveloperKeyCSendsOneHundredThroughTheBurst) {
    int before = Money();
    scene->input().KeyDown("c");
    // The key is down for this one frame, and a press gives one burst of ten coins.
    scene->Step(1.0f / 60.0f);
    scene->input().KeyUp("c");
    EXPECT_EQ(Coins(), 10u);
    scene->StepSeconds(2.0);
    EXPECT_EQ(Money(), before + 100);
}

// The cover is on at once and clears with InExpo: still nearly covered half-way, clear at the end.
TEST_F(GameViewTest, TheCoverIsOnAtOnceAndClearsOverItsDurationEasingInExpo) {
    auto& overlayObject = engine::ui::CreateUiObject(*scene, "Overlay", &view->gameObject());
    auto& overlay = overlayObject.gameObject().AddComponent<engine::ui::Image>();
    // Starts clear, so the full alpha checked below has to come from the call to Overlay.
    overlay.SetAlpha(0.0f);
    view->_overlay = &overlay;
    struct Moment {
        // A share of the duration, not seconds: 0.9 of a 2 s cover is 1.8 s.
        double at;
        float alpha;
    };
    // InExpo at t is 2^(10 (t - 1)), so the cover's alpha is 1 minus that.
    for (float duration : {1.0f, 2.0f}) {
        view->Overlay(duration);
        EXPECT_FLOAT_EQ(overlay.Alpha(), 1.0f) << "covered at once";
        double now = 0.0;
        for (Moment m : {Moment{0.5, 1.0f - 0.03125f}, Moment{0.9, 1.0f - 0.5f}, Moment{1.0, 0.0f}}) {
            // Steps just the time since the last sample: 1.0, 0.8 and 0.2 s for the 2 s cover.
            // Near its end a 1 s cover loses about 0.007 of alpha per millisecond, so the fine
            // step is needed to stay within 0.01; a frame of 1/60 s could be off by 0.1.
            scene->StepSeconds(m.at * duration - now, 0.001f);
            now = m.at * duration;
            EXPECT_NEAR(overlay.Alpha(), m.alpha, 0.01f) << duration << " s cover at " << m.at;
            EXPECT_FLOAT_EQ(view->OverlayAlpha(), overlay.Alpha());
        }
    }
}

// Under the cover a change of camera (the garage's to the race's, kilometres apart) is cut to, not
// flown: the view is at the new camera when the cover clears.
TEST_F(GameViewTest, UnderTheCoverTheViewCutsToTheNewCamera) {
    auto& garage = scene->CreateGameObject("GarageCam").AddComponent<engine::VirtualCamera>();
    garage.SetPriority(5);
    // Makes the garage camera the live one, so that there is a view to change from.
    scene->Step(1.0f / 60.0f);
    engine::GameObject& raceCam = scene->CreateGameObject("RaceCam");
    raceCam.transform().SetPosition({0.0f, 0.0f, 5000.0f});
    raceCam.AddComponent<engine::VirtualCamera>().SetPriority(10);
    // Called before the frame in which the brain first meets the higher priority, so the change is
    // already under the cover when it is noticed.
    view->Overlay(1.0f);
    scene->Step(1.0f / 60.0f);
    const auto& brain = scene->System<engine::CameraBrain>();
    EXPECT_FALSE(brain.IsBlending());
    EXPECT_NEAR(brain.Output().position.z, 5000.0f, 1e-3f);

    // Once the cover has cleared, changes blend as authored.
    scene->StepSeconds(1.1);
    // With the race camera off, the garage camera takes over again, this time with no cover, so
    // the same change must blend.
    raceCam.GetComponent<engine::VirtualCamera>()->SetEnabled(false);
    scene->Step(1.0f / 60.0f);
    EXPECT_TRUE(brain.IsBlending());
}
