/*
 * Works out where rect transforms land in canvas space from anchors, pivot, anchored position and
 * size delta, and how a reference resolution is scaled to a screen. Two tables of values drive
 * parameterised tests; the others build a small hierarchy on the fixture's 1920 x 1080 canvas,
 * change one thing and compare with results worked out by hand. Layout edits are read back at
 * once, while screen changes, canvas resets and tweens are read after stepping the scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "UiFixture.h"

using namespace uitest;

namespace {

struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // canvas space
};

class LayoutTable : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

// Parent: 400 x 200 centred on the canvas, so its rectangle runs from (760, 440) to (1160, 640).
TEST_P(LayoutTable, PlacesTheRectangleInItsParent) {
    const LayoutCase& c = GetParam();
    RectTransform& parent = Element("Parent", Vec2(0.0f), Vec2(400.0f, 200.0f));
    RectTransform& rt = CreateUiObject(parent.gameObject(), "Child");
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetSizeDelta(c.sizeDelta);
    rt.SetAnchoredPosition(c.anchoredPosition);

    ExpectRectNear(rt.CanvasRect(), c.expected);
    // The Transform carries the pivot in canvas space.
    Vec2 pivotAt = c.expected.PointAt(c.pivot);
    EXPECT_NEAR(rt.transform().Position().x, pivotAt.x, 1e-3f);
    EXPECT_NEAR(rt.transform().Position().y, pivotAt.y, 1e-3f);
    EXPECT_EQ(rt.AnchoredPosition(), c.anchoredPosition);

    // The frame-by-frame walk (drawing, taps, the widget dump) lays it out the same way.
    rt.gameObject().AddComponent<Image>();
    // Resizing the parent away and back puts the child through further layouts; ending on the
    // original size keeps `expected` valid.
    parent.SetSizeDelta(Vec2(200.0f, 100.0f));
    parent.SetSizeDelta(Vec2(400.0f, 200.0f));
    auto widgets = VisibleWidgets(scene);
    // Only the child carries an Image, so the bare parent must not be listed.
    ASSERT_EQ(widgets.size(), 1u);
    ExpectRectNear(widgets[0].rect, c.expected);
}

// Size is the span of the anchors plus the size delta, and the pivot is placed within that span.
// StretchInset: 400 - 20 by 200 - 20 gives 380 x 180 about (960, 540), so x = 960 - 190 = 770 and
// y = 540 - 90 = 450. StretchedPivotAtTop: the height is 200 - 100 = 100 and the top is 640 - 5 =
// 635, so y = 535.
INSTANTIATE_TEST_SUITE_P(
    Anchors, LayoutTable,
    ::testing::Values(
        LayoutCase{"Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {920, 535, 100, 50}},
        LayoutCase{"BottomLeft", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}, {765, 445, 10, 10}},
        LayoutCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}, {1110, 590, 50, 50}},
        LayoutCase{"StretchInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {770, 450, 380, 180}},
        LayoutCase{"StretchWidthOnly", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -10}, {0, 30}, {760, 515, 400, 30}},
        LayoutCase{"StretchedPivotAtTop", {0, 0}, {1, 1}, {0.5f, 1}, {0, -5}, {0, -100}, {760, 535, 400, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, ChildrenFollowTheirParentsNewSizeAtOnce) {
    RectTransform& parent = Element("Parent", Vec2(0.0f), Vec2(400.0f, 200.0f));
    RectTransform& corner = CreateUiObject(parent.gameObject(), "Corner");
    corner.SetAnchor(Vec2(1.0f));
    corner.SetPivot(Vec2(1.0f));
    corner.SetSizeDelta(Vec2(20.0f));
    RectTransform& fill = CreateUiObject(parent.gameObject(), "Fill");
    fill.Stretch();
    RectTransform& grandchild = CreateUiObject(fill.gameObject(), "Dot");
    grandchild.SetAnchor(Vec2(0.0f));

    parent.SetSizeDelta(Vec2(600.0f, 300.0f));
    // Read straight from the Transforms: no frame and no query in between.
    EXPECT_EQ(Vec2(corner.transform().Position()), Vec2(1260.0f, 690.0f));
    // The dot is two levels down and is read before Fill is queried, so the resize has to reach
    // grandchildren by itself.
    EXPECT_EQ(Vec2(grandchild.transform().Position()), Vec2(660.0f, 390.0f));
    ExpectRectNear(fill.CanvasRect(), Rect{660, 390, 600, 300});
}

TEST_F(UiTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform& parent = Element("Parent", Vec2(100.0f, 0.0f), Vec2(400.0f, 200.0f));
    RectTransform& rt = Element("Coin", Vec2(0.0f), Vec2(10.0f), &parent.gameObject());
    // Writing the Transform directly has to be turned back into an anchored position: the parent's
    // centre is (1060, 540), so the offset becomes (-760, -340).
    rt.transform().SetPosition(Vec3(300.0f, 200.0f, 0.0f));
    EXPECT_EQ(rt.CanvasPosition(), Vec2(300.0f, 200.0f));
    EXPECT_EQ(rt.AnchoredPosition(), Vec2(300.0f - 1060.0f, 200.0f - 540.0f));

    // A later layout change keeps the moved position relative to the anchor.
    parent.SetAnchoredPosition(Vec2(0.0f));
    EXPECT_EQ(rt.CanvasPosition(), Vec2(200.0f, 200.0f));

    // A position tween on the Transform lands exactly where it was sent.
    Tweens::Move(rt.transform(), Vec3(50.0f, 60.0f, 0.0f), 0.25f);
    scene.StepSeconds(0.3);
    EXPECT_EQ(rt.CanvasPosition(), Vec2(50.0f, 60.0f));
}

TEST_F(UiTest, AnElementMadeByATemplateKeepsItsAnchoredPositionUnderItsNewParent) {
    RectTransform& content = Element("Content", Vec2(-200.0f, 100.0f), Vec2(300.0f, 300.0f));
    Template row{"Row", [](Scene& s) -> GameObject& {
                     RectTransform& rt = CreateUiObject(s, "Row");
                     rt.SetAnchor(Vec2(0.0f, 1.0f));
                     rt.SetPivot(Vec2(0.0f, 1.0f));
                     rt.SetSizeDelta(Vec2(300.0f, 40.0f));
                     rt.SetAnchoredPosition(Vec2(0.0f, -40.0f));
                     return rt.gameObject();
                 }};
    // The template builds the row without a parent and Instantiate then attaches it. The anchored
    // position has to survive that step, so the row lands wherever its new parent's top left
    // corner is.
    GameObject& made = scene.Instantiate(row, &content.gameObject());
    auto* rt = made.GetComponent<RectTransform>();
    EXPECT_EQ(rt->AnchoredPosition(), Vec2(0.0f, -40.0f));
    // Content's top left is (610, 790); the row hangs 40 below it.
    ExpectRectNear(rt->CanvasRect(), Rect{610, 710, 300, 40});
}

TEST_F(UiTest, ReparentingThatKeepsTheWorldPositionKeepsIt) {
    RectTransform& a = Element("A", Vec2(-300.0f, 0.0f), Vec2(100.0f));
    RectTransform& b = Element("B", Vec2(300.0f, 0.0f), Vec2(100.0f));
    RectTransform& child = Element("Child", Vec2(10.0f, 10.0f), Vec2(20.0f), &a.gameObject());
    Vec2 before = child.CanvasPosition();
    // Passing true holds the world position, so the anchored position absorbs the difference: the
    // child stays at x = 670 while its anchor goes from 660 to 1260, giving -590.
    child.gameObject().SetParent(&b.gameObject(), true);
    EXPECT_EQ(child.CanvasPosition(), before);
    EXPECT_EQ(child.AnchoredPosition(), Vec2(10.0f - 600.0f, 10.0f));
}

TEST_F(UiTest, ScaleAndRotationActAboutThePivot) {
    RectTransform& rt = Element("Box", Vec2(0.0f), Vec2(100.0f, 50.0f));
    // With no offset the pivot sits at (960, 540), and the box extends up and to the right of it.
    // Doubling the scale must leave that corner in place.
    rt.SetPivot(Vec2(0.0f, 0.0f));
    rt.transform().SetLocalScale(Vec3(2.0f, 2.0f, 1.0f));
    ExpectRectNear(rt.CanvasRect(), Rect{960, 540, 200, 100});
    rt.transform().SetLocalScale(Vec3(1.0f));
    rt.transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 90.0f));
    // A quarter turn about z leaves a 50 x 100 box hanging off the pivot.
    Rect r = rt.CanvasRect();
    EXPECT_NEAR(r.w, 50.0f, 1e-3f);
    EXPECT_NEAR(r.h, 100.0f, 1e-3f);
    // The pivot stays a corner of the turned box, so the tested point is on its border.
    EXPECT_TRUE(r.Contains(Vec2(960.0f, 540.0f)));
}

// An empty `scaling` means the default CanvasScaling; the rows that use it expect the smaller of
// the width and height ratios to 1920 x 1080.
struct ScalingCase {
    const char* name;
    Vec2 screen;
    CanvasScaling scaling;
    float factor;
    Vec2 canvasSize;
};

class ScalingTable : public ::testing::TestWithParam<ScalingCase> {};

TEST_P(ScalingTable, ScalesTheReferenceToTheScreen) {
    const ScalingCase& c = GetParam();
    EXPECT_NEAR(c.scaling.ScaleFactor(c.screen), c.factor, 1e-4f);
    Vec2 size = c.scaling.CanvasSize(c.screen);
    EXPECT_NEAR(size.x, c.canvasSize.x, 0.05f);
    EXPECT_NEAR(size.y, c.canvasSize.y, 0.05f);
}

// The canvas size is the screen divided by the factor. TabletFitsWidth: the ratios are 0.533 and
// 0.711, the smaller wins, and the height becomes 768 / 0.533 = 1440. MatchHalfway: the ratios 2
// and 1 blend to their geometric mean, 1.414, so the width is 3840 / 1.414 = 2715.29.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScalingTable,
    ::testing::Values(
        ScalingCase{"Reference", {1920, 1080}, {}, 1.0f, {1920, 1080}},
        ScalingCase{"WidePhoneMatchesHeight", {2340, 1080}, {}, 1.0f, {2340, 1080}},
        ScalingCase{"HalfSizeWidePhone", {1170, 540}, {}, 0.5f, {2340, 1080}},
        ScalingCase{"TabletFitsWidth", {1024, 768}, {}, 1024.0f / 1920.0f, {1920, 1440}},
        ScalingCase{"MatchWidth", {2340, 1080}, {{1920, 1080}, ScaleMode::MatchWidthOrHeight, 0.0f},
                    2340.0f / 1920.0f, {1920, 886.154f}},
        ScalingCase{"MatchHalfway", {3840, 1080}, {{1920, 1080}, ScaleMode::MatchWidthOrHeight, 0.5f},
                    1.41421356f, {2715.29f, 763.68f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, ElementsAnchoredToAnEdgeFollowTheScreen) {
    RectTransform& right = Element("Right", Vec2(-50.0f, 0.0f), Vec2(40.0f));
    right.SetAnchor(Vec2(1.0f, 0.5f));
    EXPECT_EQ(right.CanvasPosition(), Vec2(1870.0f, 540.0f));

    Screen::SetSize(1170, 540);  // a wide phone at half the reference height
    // The new screen size is read back after a frame. The factor is 540 / 1080 = 0.5, which makes
    // the canvas 2340 wide and puts the element at 2340 - 50 = 2290.
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(canvas->Size(), Vec2(2340.0f, 1080.0f));
    EXPECT_EQ(Vec2(right.transform().Position()), Vec2(2290.0f, 540.0f));
    EXPECT_EQ(right.AnchoredPosition(), Vec2(-50.0f, 0.0f));
}

TEST_F(UiTest, TheCanvasIsCanvasSpaceAndStaysAtTheOrigin) {
    canvas->transform().SetLocalPosition(Vec3(5.0f, 5.0f, 0.0f));
    canvas->transform().SetLocalScale(Vec3(3.0f));
    RectTransform& rt = Element("Box", Vec2(0.0f), Vec2(10.0f));
    // Canvas space never depends on the canvas's own Transform ...
    EXPECT_EQ(rt.CanvasPosition(), Vec2(960.0f, 540.0f));
    // ... and the frame puts that Transform back, so world positions are canvas positions again.
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(rt.CanvasPosition(), Vec2(960.0f, 540.0f));
    EXPECT_EQ(Vec2(rt.transform().Position()), Vec2(960.0f, 540.0f));
    auto* canvasRect = Root().GetComponent<RectTransform>();
    ASSERT_NE(canvasRect, nullptr);
    ExpectRectNear(canvasRect->CanvasRect(), Rect{0, 0, 1920, 1080});
}

TEST_F(UiTest, SetSizeWorksWithStretchedAnchors) {
    RectTransform& parent = Element("Parent", Vec2(0.0f), Vec2(400.0f, 200.0f));
    RectTransform& rt = CreateUiObject(parent.gameObject(), "Bar");
    rt.SetAnchors(Vec2(0.0f, 0.5f), Vec2(1.0f, 0.5f));
    // SetSize solves for the size delta: the anchors span 400 across and nothing vertically, so
    // 300 - 400 = -100 and 20 - 0 = 20.
    rt.SetSize(Vec2(300.0f, 20.0f));
    EXPECT_EQ(rt.Size(), Vec2(300.0f, 20.0f));
    EXPECT_EQ(rt.SizeDelta(), Vec2(-100.0f, 20.0f));
}

}  // namespace
