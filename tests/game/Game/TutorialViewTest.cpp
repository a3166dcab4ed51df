// The tutorial's prompts: each holds the game (time scale 0) and shows its card, revealing its button
// for good; the next release of the pointer, wherever it began, hides every card and lets go. Outside
// the tutorial there is no view to find, and a tap changes nothing.
#include "game/Game/TutorialView.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class TutorialViewTest : public ::testing::Test {
protected:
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
    ~TutorialViewTest() override { engine::Time::SetTimeScale(1.0f); }

    void Release() { scene.input().PointerUp(engine::Vec2(10.0f)); }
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
    TutorialView* view = nullptr;
};

struct ShowCase {
    const char* name;
    void (TutorialView::*show)();
    engine::Ptr<engine::GameObject> TutorialView::*prompt;
    engine::Ptr<engine::ui::CanvasGroup> TutorialView::*reveals;  // null: none
};

TEST_F(TutorialViewTest, EachPromptHoldsTheGameUntilAReleaseAndItsButtonStaysRevealed) {
    const ShowCase cases[] = {
        {"vitals", &TutorialView::ShowVitals, &TutorialView::_vitals, nullptr},
        {"pit", &TutorialView::ShowPit, &TutorialView::_pit, &TutorialView::_pitButton},
        {"boost", &TutorialView::ShowBoost, &TutorialView::_boost, &TutorialView::_boostButton},
        {"knock-out", &TutorialView::ShowKO, &TutorialView::_knockout, &TutorialView::_koButton},
    };
    for (const ShowCase& c : cases) {
        (view->*c.show)();
        EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << c.name;
        EXPECT_TRUE((view->*c.prompt)->ActiveSelf()) << c.name;
        if (c.reveals) {
            EXPECT_EQ((view->*c.reveals)->Alpha(), 1.0f) << c.name;
        }

        // Held: frames go on, game time does not.
        const double before = scene.clock().time;
        scene.StepFrames(120, kDt);
        EXPECT_EQ(scene.clock().time, before) << c.name;
        EXPECT_TRUE((view->*c.prompt)->ActiveSelf()) << c.name;

        Tap();
        scene.Step(kDt);
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << c.name;
        EXPECT_FALSE(AnyPromptShown()) << c.name;
        if (c.reveals) {
            engine::ui::CanvasGroup& group = *(view->*c.reveals);
            EXPECT_EQ(group.Alpha(), 1.0f) << c.name << ": the button stays revealed";
            EXPECT_TRUE(group.Interactable() && group.BlocksRaycasts()) << c.name << ": and it works";
        }
        scene.Step(kDt);
        EXPECT_GT(scene.clock().time, before) << c.name << ": the game goes on";
    }
}

TEST_F(TutorialViewTest, ATapBegunBeforeThePromptDismissesItWhenReleased) {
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
    scene.Destroy(&view->gameObject());
    scene.Step(kDt);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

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
