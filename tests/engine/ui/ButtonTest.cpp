/*
 * Checks how pointer presses become button clicks, which of several overlapping elements takes a
 * tap, and how a button's state shows in its image and in the draw list. The tests place elements
 * by their offset from the middle of the canvas, send presses at such offsets and read click
 * counters that the buttons raise. EventSystem keeps the pressed button from press to release, so
 * Down has to come before Up, and input handed straight to the scene takes effect only once a
 * frame is stepped.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "UiFixture.h"

using namespace uitest;

namespace {

// The counters run on through the whole test, so each expectation is a running total: a is 1 after
// the tap, still 1 after three gestures that must not click, and 2 after the last.
TEST_F(UiTest, AClickIsAReleaseOverTheButtonOfAPressThatBeganOverIt) {
    int a = 0, b = 0;
    // A covers x from -250 to -150 and B from 150 to 250, both with y from -50 to 50, so the point
    // (0, 300) used below misses both.
    MakeButton("A", Vec2(-200.0f, 0.0f), Vec2(100.0f), a);
    MakeButton("B", Vec2(200.0f, 0.0f), Vec2(100.0f), b);

    Tap(Vec2(-200.0f, 0.0f));
    EXPECT_EQ(a, 1);

    // The press leaves A and is released over B: neither is clicked.
    Down(Vec2(-200.0f, 0.0f));
    Up(Vec2(200.0f, 0.0f));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);

    // The press leaves A for empty space and is released there.
    Down(Vec2(-200.0f, 0.0f));
    Up(Vec2(0.0f, 300.0f));
    EXPECT_EQ(a, 1);

    // A press that began off the button does not click it on release over it.
    Down(Vec2(0.0f, 300.0f));
    Up(Vec2(-200.0f, 0.0f));
    EXPECT_EQ(a, 1);

    // Leaving and coming back before the release still clicks.
    Down(Vec2(-200.0f, 0.0f));
    // The step between the two moves gives the event system a frame with the pointer over B, which
    // makes this a real leave and return. The release at (-190, 10) differs from the press point
    // but is still inside A.
    scene.input().PointerMove(At(Vec2(200.0f, 0.0f)));
    scene.Step(1.0f / 60.0f);
    scene.input().PointerMove(At(Vec2(-190.0f, 10.0f)));
    scene.Step(1.0f / 60.0f);
    Up(Vec2(-190.0f, 10.0f));
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0);
}

// A press that turned into a swipe is let go: its release over the button clicks nothing, and the
// next press is a press like any other.
TEST_F(UiTest, ACancelledPressClicksNothingOnItsRelease) {
    int clicks = 0;
    Button& card = MakeButton("Card", Vec2(0.0f), Vec2(300.0f), clicks);
    Down(Vec2(0.0f));
    ASSERT_EQ(scene.System<EventSystem>().PressedButton(), &card);
    // The pointer is still down at this moment, so the Up below arrives with no button held for
    // it.
    scene.System<EventSystem>().CancelPress();
    EXPECT_EQ(scene.System<EventSystem>().PressedButton(), nullptr);
    EXPECT_FALSE(card.IsPressed());
    Up(Vec2(0.0f));
    EXPECT_EQ(clicks, 0);
    Tap(Vec2(0.0f));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, APressAndReleaseBetweenTwoFramesClickInTheNextFrame) {
    int clicks = 0;
    MakeButton("Start", Vec2(0.0f), Vec2(200.0f, 80.0f), clicks);
    // Press and release are both queued before any frame runs. A system that only looked at
    // whether the pointer is down once per frame would miss the tap altogether.
    TapAt(scene, At(Vec2(0.0f)));
    EXPECT_EQ(clicks, 0) << "input waits for the frame";
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(clicks, 1);
    // A second frame without new input shows that the queued tap was used up and does not click
    // twice.
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(clicks, 1);
}

// Clicking must not depend on scaled time: with a timeScale of 0 the game stands still, yet the
// buttons of a pause menu have to work.
TEST_F(UiTest, ClicksAreHandledBeforeUpdateAndWhileTimeIsFrozen) {
    int clicks = 0;
    MakeButton("Start", Vec2(0.0f), Vec2(200.0f, 80.0f), clicks);
    scene.clock().timeScale = 0.0f;
    Tap(Vec2(0.0f));
    EXPECT_EQ(clicks, 1);
}

// What lies over a button decides whether a tap reaches it.
struct CoverCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // characters that GoogleTest accepts there.
    const char* name;
    // Runs once the cover lies over the button and before the tap, and gets both the object and
    // its Image so a case can change either.
    std::function<void(GameObject& cover, Image& image)> setUp;
    bool reachesButton;
};

// UiTest already brings the GoogleTest fixture base, so the parameter comes from
// WithParamInterface. TestWithParam would add that base a second time.
class CoverTable : public UiTest, public ::testing::WithParamInterface<CoverCase> {};

// The 400 wide cover contains the whole 100 wide button, so the tap hits both shapes and only what
// setUp did to the cover decides the outcome.
TEST_P(CoverTable, DecidesWhetherTheTapGetsThrough) {
    int clicks = 0;
    MakeButton("Button", Vec2(0.0f), Vec2(100.0f), clicks);
    Image& cover = Panel("Cover", Vec2(0.0f), Vec2(400.0f));  // a later sibling: drawn above
    GetParam().setUp(cover.gameObject(), cover);
    Tap(Vec2(0.0f));
    EXPECT_EQ(clicks, GetParam().reachesButton ? 1 : 0);
}

// Transparency counts only through a CanvasGroup, and only at exactly zero: an Image with alpha 0
// still blocks, and so does a group at 0.01. Scaled to nothing or turned edge-on, the cover has no
// area left to hit.
INSTANTIATE_TEST_SUITE_P(
    Covers, CoverTable,
    ::testing::Values(
        CoverCase{"OpaquePanelBlocks", [](GameObject&, Image&) {}, false},
        CoverCase{"InvisibleImageStillBlocks", [](GameObject&, Image& i) { i.SetAlpha(0.0f); }, false},
        CoverCase{"GroupAtAlphaZeroLetsThrough",
                  [](GameObject& g, Image&) { g.AddComponent<CanvasGroup>().SetAlpha(0.0f); }, true},
        CoverCase{"GroupNotBlockingLetsThrough",
                  [](GameObject& g, Image&) { g.AddComponent<CanvasGroup>().SetBlocksRaycasts(false); }, true},
        CoverCase{"FadedGroupThatBlocksBlocks",
                  [](GameObject& g, Image&) { g.AddComponent<CanvasGroup>().SetAlpha(0.01f); }, false},
        CoverCase{"DisabledGroupIsIgnored",
                  [](GameObject& g, Image&) {
                      // Alpha 0 would let the tap through if the group were enabled, so a blocked
                      // tap here proves that the disabled group has no say.
                      auto& cg = g.AddComponent<CanvasGroup>();
                      cg.SetAlpha(0.0f);
                      cg.SetEnabled(false);
                  },
                  false},
        CoverCase{"NotARaycastTargetLetsThrough", [](GameObject&, Image& i) { i.SetRaycastTarget(false); }, true},
        CoverCase{"DisabledImageLetsThrough", [](GameObject&, Image& i) { i.SetEnabled(false); }, true},
        CoverCase{"InactiveCoverLetsThrough", [](GameObject& g, Image&) { g.SetActive(false); }, true},
        CoverCase{"ScaledToNothingLetsThrough",
                  [](GameObject& g, Image&) { g.transform().SetLocalScale(Vec3(0.0f)); }, true},
        CoverCase{"EdgeOnLetsThrough",
                  [](GameObject& g, Image&) { g.transform().SetLocalEulerAngles(Vec3(0.0f, 90.0f, 0.0f)); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The group sits two levels above the button, so its alpha has to be carried down through Inner.
// Raising it again on the same objects shows that nothing else held back the first tap.
TEST_F(UiTest, AGroupAtAlphaZeroHidesItsWholeSubtreeFromTaps) {
    int clicks = 0;
    RectTransform& panel = Element("Panel", Vec2(0.0f), Vec2(400.0f));
    auto& group = panel.gameObject().AddComponent<CanvasGroup>();
    group.SetAlpha(0.0f);
    RectTransform& inner = Element("Inner", Vec2(0.0f), Vec2(300.0f), &panel.gameObject());
    MakeButton("Button", Vec2(0.0f), Vec2(100.0f), clicks, &inner.gameObject());

    Tap(Vec2(0.0f));
    EXPECT_EQ(clicks, 0);
    group.SetAlpha(1.0f);
    Tap(Vec2(0.0f));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, TheTopmostElementGetsTheTap) {
    int back = 0, front = 0, child = 0;
    // Back covers -150 to 150 both ways, and Front and Child lie wholly inside it. The tap at (0,
    // 120) is above both of them, so it alone reaches Back, whose count of 1 also shows that the
    // other two taps were not passed on.
    Button& parent = MakeButton("Back", Vec2(0.0f), Vec2(300.0f), back);
    MakeButton("Front", Vec2(100.0f, 0.0f), Vec2(100.0f), front);  // later sibling of Back
    MakeButton("Child", Vec2(-100.0f, 0.0f), Vec2(50.0f), child, &parent.gameObject());

    Tap(Vec2(100.0f, 0.0f));
    Tap(Vec2(-100.0f, 0.0f));
    Tap(Vec2(0.0f, 120.0f));
    EXPECT_EQ(front, 1);
    EXPECT_EQ(child, 1);
    EXPECT_EQ(back, 1);
}

TEST_F(UiTest, AHigherSortOrderCanvasIsAboveWhateverWasMadeFirst) {
    int low = 0, high = 0;
    GameObject& overlay = scene.CreateGameObject("Overlay");
    Canvas& top = overlay.AddComponent<Canvas>();
    // Within one canvas the later button would win, so Low would take the tap. The sort order of
    // 10 against 0 is compared before creation order.
    top.SetSortOrder(10);
    MakeButton("High", Vec2(0.0f), Vec2(100.0f), high, &overlay);
    MakeButton("Low", Vec2(0.0f), Vec2(100.0f), low);  // made later, on the sort order 0 canvas

    Tap(Vec2(0.0f));
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);

    // A disabled canvas takes its elements out of the hit test, and the same tap now falls through
    // to Low.
    top.SetEnabled(false);
    Tap(Vec2(0.0f));
    EXPECT_EQ(low, 1);
}

TEST_F(UiTest, ALabelOnAButtonLeavesTheTapToTheButton) {
    int clicks = 0;
    Button& button = MakeButton("Pit", Vec2(0.0f), Vec2(200.0f, 80.0f), clicks);
    // The label is as large as the button and, being its child, lies above it. The tap therefore
    // lands on the label first and has to be passed up to the button.
    RectTransform& label = Element("Label", Vec2(0.0f), Vec2(200.0f, 80.0f), &button.gameObject());
    Text& text = label.gameObject().AddComponent<Text>();
    text.SetText("PIT STOP");
    text.SetRaycastTarget(true);  // even a label that takes input hands it to its button

    Tap(Vec2(0.0f));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, NotInteractableButtonsAreNotClicked) {
    int clicks = 0;
    Button& button = MakeButton("Boost", Vec2(0.0f), Vec2(100.0f), clicks);
    button.SetInteractable(false);
    Tap(Vec2(0.0f));
    EXPECT_EQ(clicks, 0);

    button.SetInteractable(true);
    // The button's own flag is true again, but a group on an ancestor can still veto it.
    // IsInteractable reports the combined result and not just the button's flag.
    auto& group = Root().AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    Tap(Vec2(0.0f));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.IsInteractable());

    // Made not interactable between the press and the release.
    group.SetInteractable(true);
    // The press is accepted while the button is interactable, so the state has to be checked again
    // at the release.
    Down(Vec2(0.0f));
    button.SetInteractable(false);
    Up(Vec2(0.0f));
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, ANotInteractableButtonStillCoversWhatLiesBeneathIt) {
    int beneath = 0, covering = 0;
    // Covering spans -50 to 50 and Beneath -150 to 150. The tap at x = 120 misses the cover and
    // shows that Beneath does work where it is free.
    MakeButton("Beneath", Vec2(0.0f), Vec2(300.0f), beneath);
    MakeButton("Covering", Vec2(0.0f), Vec2(100.0f), covering).SetInteractable(false);
    Tap(Vec2(0.0f));
    EXPECT_EQ(beneath, 0);
    EXPECT_EQ(covering, 0);
    Tap(Vec2(120.0f, 0.0f));
    EXPECT_EQ(beneath, 1);
}

TEST_F(UiTest, AButtonDestroyedWhileHeldIsNotClicked) {
    int clicks = 0;
    Button& button = MakeButton("Gone", Vec2(0.0f), Vec2(100.0f), clicks);
    Down(Vec2(0.0f));
    EXPECT_EQ(scene.System<EventSystem>().PressedButton(), &button);
    // The step carries out the destruction, after which the button reference must not be used. The
    // event system has to drop its pointer too, or the release would reach a dead object.
    scene.Destroy(button.gameObject());
    scene.Step(1.0f / 60.0f);
    Up(Vec2(0.0f));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(scene.System<EventSystem>().PressedButton(), nullptr);
}

TEST_F(UiTest, AClickHandlerMayDestroyItsButtonAndOthers) {
    int clicks = 0, other = 0;
    Button& button = MakeButton("Continue", Vec2(0.0f), Vec2(100.0f), clicks);
    Button& second = MakeButton("Other", Vec2(300.0f, 0.0f), Vec2(100.0f), other);
    // The handler runs while the click on this very button is still being delivered, so the
    // destruction must not pull the button away from under the caller. After the tap both
    // references are dead, and the test looks the object up by path instead.
    button.AddListener([&] {
        scene.Destroy(button.gameObject());
        scene.Destroy(second.gameObject());
    });
    Tap(Vec2(0.0f));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scene.Find("Canvas/Continue"), nullptr);
    Tap(Vec2(0.0f));
    EXPECT_EQ(clicks, 1);
}

// Turned by 45 degrees, the square reaches 50 * sqrt(2), about 70.7, along each axis, and a point
// is inside when |x| + |y| is below that. (45, 45) gives 90 and misses; (65, 0) gives 65 and hits.
TEST_F(UiTest, RotatedElementsAreHitOnTheirDrawnShape) {
    int clicks = 0;
    Button& diamond = MakeButton("Diamond", Vec2(0.0f), Vec2(100.0f), clicks);
    diamond.transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 45.0f));
    Tap(Vec2(45.0f, 45.0f));  // inside the unrotated square, outside the diamond
    EXPECT_EQ(clicks, 0);
    Tap(Vec2(65.0f, 0.0f));  // outside the unrotated square, inside the diamond
    EXPECT_EQ(clicks, 1);
}

// The state tint is kept apart from the image's own colour, so a button can change state any
// number of times without losing the colour it was given.
TEST_F(UiTest, TheButtonTintsItsImageByItsState) {
    int clicks = 0;
    Button& button = MakeButton("Tinted", Vec2(0.0f), Vec2(100.0f), clicks);
    auto* image = button.GetComponent<Image>();
    image->SetColor(Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(image->StateTint(), button.Colors().normal);

    Down(Vec2(0.0f));
    EXPECT_EQ(image->StateTint(), button.Colors().pressed);
    scene.input().PointerMove(At(Vec2(400.0f, 0.0f)));
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(image->StateTint(), button.Colors().normal) << "pressed only while over it";
    Up(Vec2(400.0f, 0.0f));

    button.SetInteractable(false);
    // Read without stepping a frame: the change of state shows in the tint at once.
    EXPECT_EQ(image->StateTint(), button.Colors().disabled);
    EXPECT_EQ(image->GetColor(), Color(0.0f, 1.0f, 0.0f, 1.0f)) << "the tint never rewrites the colour";

    auto items = CollectDrawList(scene);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].tint, button.Colors().disabled);
}

// The order is a walk through the tree: a parent, then its children, then the next sibling. Hidden
// drops out as inactive and UnderFaded because a group above it has alpha 0, which leaves four of
// the six panels.
TEST_F(UiTest, TheDrawListRunsBackToFrontAndLeavesOutHiddenGraphics) {
    Image& back = Panel("Back", Vec2(0.0f), Vec2(300.0f));
    Image& child = Panel("Child", Vec2(0.0f), Vec2(100.0f), &back.gameObject());
    Image& front = Panel("Front", Vec2(0.0f), Vec2(100.0f));
    Image& hidden = Panel("Hidden", Vec2(0.0f), Vec2(100.0f));
    hidden.gameObject().SetActive(false);
    RectTransform& faded = Element("Faded", Vec2(0.0f), Vec2(100.0f));
    faded.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.0f);
    Panel("UnderFaded", Vec2(0.0f), Vec2(10.0f), &faded.gameObject());
    RectTransform& half = Element("Half", Vec2(0.0f), Vec2(100.0f));
    half.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Image& halfChild = Panel("HalfChild", Vec2(0.0f), Vec2(10.0f), &half.gameObject());
    // Nested groups multiply: 0.5 on Half times 0.5 here gives the 0.25 expected below.
    halfChild.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);

    auto items = CollectDrawList(scene);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].graphic, &back);
    EXPECT_EQ(items[1].graphic, &child);
    EXPECT_EQ(items[2].graphic, &front);
    EXPECT_EQ(items[3].graphic, &halfChild);
    EXPECT_FLOAT_EQ(items[3].alpha, 0.25f);
    // The matrix takes the graphic's own space to canvas space.
    Vec4 p = items[1].toCanvas * Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    // Canvas space counts from the lower left corner, so the middle of a 1920 by 1080 canvas is
    // (960, 540).
    EXPECT_EQ(Vec2(p.x, p.y), Vec2(960.0f, 540.0f));
}

}  // namespace
