// The tutorial's prompts: each holds the game (time scale 0) and shows its card, revealing its button
// for good; the next release of the pointer, wherever it began, hides every card and lets go. Outside
// the tutorial there is no view to find, and a tap changes nothing.
#include "game/Game/TutorialView.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class TutorialViewTest : public ::testing::Test {
protected:
    // Cards and buttons are wired inside the build function, on the same view the tests use, so
    // its references are filled before the Step below runs a frame.
    TutorialViewTest() {
        scene.Instantiate(engine::Template{
            "Tutorial", [this](engine::Scene& s) -> engine::GameObject& {
                engine::GameObject& root = s.CreateGameObject("Tutorial");
                view = &root.AddComponent<TutorialView>();
                for (auto* prompt : {&view->_vitals, &view->_pit, &view->_boost, &view->_knockout}) {
                    engine::GameObject& card = s.CreateGameObject("Card", &root);
                    card.SetActive(false);
                    *prompt = engine::Ptr<engine::GameObject>(&card);
                }
                // Each button starts invisible and closed to input, so any later alpha of 1 or
                // working flag has to come from the view revealing it.
                for (auto* group : {&view->_pitButton, &view->_boostButton, &view->_koButton}) {
                    auto& g = engine::ui::CreateUiObject(s, "Button")
                                  .gameObject()
                                  .AddComponent<engine::ui::CanvasGroup>();
                    g.SetAlpha(0.0f);
                    g.SetInteractable(false);
                    g.SetBlocksRaycasts(false);
                    *group = engine::Ptr<engine::ui::CanvasGroup>(&g);
                }
                return root;
            }});
        scene.Step(kDt);
    }
    // The time scale is global and outlives the scene. A test that ends with the game held would
    // otherwise freeze the clock of the next one.
    ~TutorialViewTest() override { engine::Time::SetTimeScale(1.0f); }

    void Release() { scene.input().PointerUp(engine::Vec2(10.0f)); }
    // Press and release both come before the next Step, so the view has to notice a tap that
    // begins and ends between two frames.
    void Tap() {
        Press();
        Release();
    }
    void Press() { scene.input().PointerDown(engine::Vec2(10.0f)); }
    bool AnyPromptShown() const {
        for (auto* p : {&view->_vitals, &view->_pit, &view->_boost, &view->_knockout})
            if ((*p)->ActiveSelf()) return true;
        return false;
    }

    engine::Scene scene;
    // Belongs to the scene, not to the fixture: once the root object is destroyed it must not be
    // used again.
    TutorialView* view = nullptr;
};

// One row of the prompt table. The accessors take the view instead of holding its objects, so the
// loop looks up the card and the button on the fixture's own view.
struct ShowCase {
    const char* name;
    std::function<void(TutorialView&)> show;
    std::function<engine::GameObject&(TutorialView&)> prompt;
    std::function<engine::ui::CanvasGroup*(TutorialView&)> reveals;  // null: none
};

TEST_F(TutorialViewTest, EachPromptHoldsTheGameUntilAReleaseAndItsButtonStaysRevealed) {
    const ShowCase cases[] = {
        {"vitals", [](TutorialView& v) { v.ShowVitals(); },
         [](TutorialView& v) -> engine::GameObject& { return *v._vitals; },
         [](TutorialView&) -> engine::ui::CanvasGroup* { return nullptr; }},
        {"pit", [](TutorialView& v) { v.ShowPit(); },
         [](TutorialView& v) -> engine::GameObject& { return *v._pit; },
         [](TutorialView& v) { return v._pitButton.get(); }},
        {"boost", [](TutorialView& v) { v.ShowBoost(); },
         [](TutorialView& v) -> engine::GameObject& { return *v._boost; },
         [](TutorialView& v) { return v._boostButton.get(); }},
        {"knock-out", [](TutorialView& v) { v.ShowKO(); },
         [](TutorialView& v) -> engine::GameObject& { return *v._knockout; },
         [](TutorialView& v) { return v._koButton.get(); }},
    };
    // The rows run in order on one view without a reset, so each also relies on the release before
    // it having left the view ready to show another prompt.
    for (const ShowCase& c : cases) {
        TutorialView& v = *view;
        c.show(v);
        engine::GameObject& prompt = c.prompt(v);
        engine::ui::CanvasGroup* group = c.reveals(v);
        EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << c.name;
        EXPECT_TRUE(prompt.ActiveSelf()) << c.name;
        if (group) {
            EXPECT_EQ(group->Alpha(), 1.0f) << c.name;
        }

        // Held: frames go on, game time does not.
        const double before = scene.clock().time;
        // 120 frames of 1/60 s would be two seconds of game time. At scale 0 nothing is added,
        // which is why the comparison can be exact.
        scene.StepFrames(120, kDt);
        EXPECT_EQ(scene.clock().time, before) << c.name;
        EXPECT_TRUE(prompt.ActiveSelf()) << c.name;

        Tap();
        scene.Step(kDt);
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << c.name;
        EXPECT_FALSE(AnyPromptShown()) << c.name;
        if (group) {
            EXPECT_EQ(group->Alpha(), 1.0f) << c.name << ": the button stays revealed";
            EXPECT_TRUE(group->Interactable() && group->BlocksRaycasts()) << c.name << ": and it works";
        }
        // One frame beyond the release, so the check does not depend on whether the frame that
        // handled the release already moved the clock.
        scene.Step(kDt);
        EXPECT_GT(scene.clock().time, before) << c.name << ": the game goes on";
    }
}

TEST_F(TutorialViewTest, ATapBegunBeforeThePromptDismissesItWhenReleased) {
    // The press is seen by a frame of its own before the prompt exists, so only the release can
    // dismiss the card.
    Press();
    scene.Step(kDt);
    view->ShowPit();
    scene.Step(kDt);
    EXPECT_TRUE(view->Holding());
    Release();
    scene.Step(kDt);
    EXPECT_FALSE(view->Holding());
    EXPECT_FALSE(view->_pit->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(TutorialViewTest, PromptsDueTogetherComeUpOneAfterAnotherWhileTheGameStaysHeld) {
    // The order of the calls decides, not the prompts' numbers: knock-out is the fourth and boost
    // the third, yet knock-out comes up first because it was asked for first.
    view->ShowKO();
    view->ShowBoost();  // due in the same moment
    scene.Step(kDt);
    EXPECT_TRUE(view->_knockout->ActiveSelf());
    EXPECT_FALSE(view->_boost->ActiveSelf()) << "one card at a time";
    EXPECT_EQ(view->_boostButton->Alpha(), 0.0f) << "its button waits with it";
    // The mask has one bit per prompt, at the prompt's number counted from one: 1 << 4 is 16 for
    // the knock-out. The waiting boost has not set its bit 3 yet.
    EXPECT_EQ(view->PromptsShown(), 1u << 4) << "only the knock-out's has come up";

    // A single release takes one card away and brings up the waiting one by the end of the same
    // step, so the time scale reads 0 again and the boost needs its own tap.
    Tap();
    scene.Step(kDt);
    EXPECT_FALSE(view->_knockout->ActiveSelf());
    EXPECT_TRUE(view->_boost->ActiveSelf());
    EXPECT_EQ(view->_boostButton->Alpha(), 1.0f);
    EXPECT_TRUE(view->Holding());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);

    Tap();
    scene.Step(kDt);
    EXPECT_FALSE(AnyPromptShown());
    EXPECT_FALSE(view->Holding());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // The mask keeps prompts that have gone: 8 for boost and 16 for knock-out give 24 although no
    // card is up.
    EXPECT_EQ(view->PromptsShown(), (1u << 3) | (1u << 4)) << "both came up, boost third, knock-out fourth";
}

TEST_F(TutorialViewTest, AReleaseWithNoPromptUpLeavesTheTimeScaleAlone) {
    // Something else holds the game (a pause): a tap that dismisses nothing does not let go of it.
    engine::Time::SetTimeScale(0.0f);
    Press();
    Release();
    scene.Step(kDt);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

TEST_F(TutorialViewTest, ARaceTornDownDuringAPromptDoesNotLeaveTheGameHeld) {
    view->ShowBoost();
    // No tap follows, so only the view's own removal can let go of the clock. The Step gives the
    // scene a frame to carry the removal out before the check.
    scene.Destroy(&view->gameObject());
    scene.Step(kDt);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

// Uses no fixture, because the fixture would create a view. The clock check needs the time scale
// to be 1 on entry, which the fixture's destructor leaves behind.
TEST(TutorialViewOutsideTheTutorial, ThereIsNoneToFindAndATapChangesNothing) {
    engine::Scene scene;
    scene.Step(kDt);
    EXPECT_EQ(TutorialView::Find(), nullptr);
    EXPECT_TRUE(scene.FindObjectsOfType<TutorialView>().empty()) << "finding makes none";
    scene.input().PointerDown(engine::Vec2(5.0f));
    scene.input().PointerUp(engine::Vec2(5.0f));
    scene.Step(kDt);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_GT(scene.clock().time, 0.0);
}

}  // namespace
