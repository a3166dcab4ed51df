// The frame's layout pass after quiet frames: whatever changed since must still show in
// Transform::Position() (which reads the Transform alone, without bringing the layout up to date).

#include "engine/core/Transform.h"
#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

class LayoutSync : public UiTest {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Step(1.0f / 60.0f);
    }
    static Vec2 World(const RectTransform& rt) { return Vec2(rt.transform().Position()); }
};

TEST_F(LayoutSync, AChangedAnchoredPositionShowsAfterQuietFrames) {
    RectTransform& parent = Element("Parent", Vec2(0.0f), Vec2(400.0f, 200.0f));
    RectTransform& child = Element("Child", Vec2(10.0f, 0.0f), Vec2(20.0f), &parent.gameObject());
    Frames(3);
    EXPECT_EQ(World(child), Vec2(970.0f, 540.0f));
    parent.SetAnchoredPosition(Vec2(-100.0f, 50.0f));
    Frames(1);
    EXPECT_EQ(World(parent), Vec2(860.0f, 590.0f));
    EXPECT_EQ(World(child), Vec2(870.0f, 590.0f));
    child.SetAnchoredPositionY(-30.0f);
    Frames(2);
    EXPECT_EQ(World(child), Vec2(870.0f, 560.0f));
}

TEST_F(LayoutSync, ChildrenFollowAParentResizedAfterQuietFrames) {
    RectTransform& parent = Element("Parent", Vec2(0.0f), Vec2(400.0f, 200.0f));
    GameObject& middle = scene.CreateGameObject("Plain", &parent.gameObject());
    RectTransform& corner = Element("Corner", Vec2(0.0f), Vec2(20.0f), &parent.gameObject());
    corner.SetAnchor(Vec2(1.0f, 1.0f));
    RectTransform& deep = Element("Deep", Vec2(0.0f), Vec2(10.0f), &corner.gameObject());
    deep.SetAnchor(Vec2(0.0f, 0.0f));
    (void)middle;
    Frames(3);
    EXPECT_EQ(World(corner), Vec2(1160.0f, 640.0f));
    EXPECT_EQ(World(deep), Vec2(1150.0f, 630.0f));
    parent.SetSizeDelta(Vec2(600.0f, 300.0f));
    Frames(1);
    EXPECT_EQ(World(corner), Vec2(1260.0f, 690.0f));
    EXPECT_EQ(World(deep), Vec2(1250.0f, 680.0f));
    corner.SetSizeDelta(Vec2(40.0f));
    Frames(1);
    EXPECT_EQ(World(deep), Vec2(1240.0f, 670.0f));
    parent.SetPivot(Vec2(0.0f, 0.0f));
    Frames(1);
    // The pivot stays on the anchor: the rectangle now starts there.
    EXPECT_EQ(World(parent), Vec2(960.0f, 540.0f));
    EXPECT_EQ(World(corner), Vec2(1560.0f, 840.0f));
}

TEST_F(LayoutSync, AnElementMovedUnderAnotherParentIsPlacedInIt) {
    RectTransform& left = Element("Left", Vec2(-400.0f, 0.0f), Vec2(200.0f));
    RectTransform& right = Element("Right", Vec2(400.0f, 0.0f), Vec2(300.0f));
    RectTransform& item = Element("Item", Vec2(0.0f, 20.0f), Vec2(10.0f), &left.gameObject());
    item.SetAnchor(Vec2(0.0f, 0.5f));
    Frames(3);
    EXPECT_EQ(World(item), Vec2(460.0f, 560.0f));
    // Moved with its local position unchanged: it keeps its anchored position in the new parent.
    item.gameObject().SetParent(&right.gameObject(), false);
    Frames(1);
    EXPECT_EQ(World(item), Vec2(1210.0f, 560.0f));
    // And back out to the canvas itself, after more quiet frames.
    Frames(2);
    item.gameObject().SetParent(&Root(), false);
    Frames(1);
    EXPECT_EQ(World(item), Vec2(0.0f, 560.0f));
}

TEST_F(LayoutSync, AnElementActivatedAfterTheScreenChangedIsInItsPlace) {
    GameObject& panel = Element("Panel", Vec2(0.0f), Vec2(100.0f)).gameObject();
    RectTransform& right = Element("Right", Vec2(-50.0f, 0.0f), Vec2(40.0f));
    right.SetAnchor(Vec2(1.0f, 0.5f));
    RectTransform& hidden = Element("Hidden", Vec2(-20.0f, 0.0f), Vec2(10.0f), &right.gameObject());
    hidden.SetAnchor(Vec2(0.0f, 0.5f));
    right.gameObject().SetActive(false);
    Frames(3);
    Screen::SetSize(1170, 540);
    Frames(2);
    right.gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(World(right), Vec2(2290.0f, 540.0f));
    EXPECT_EQ(World(hidden), Vec2(2250.0f, 540.0f));
    // An element made inactive, moved under a hidden parent, then shown.
    panel.SetActive(false);
    hidden.gameObject().SetParent(&panel, false);
    Frames(2);
    panel.SetActive(true);
    Frames(1);
    EXPECT_EQ(World(hidden), Vec2(1100.0f, 540.0f));
}

TEST_F(LayoutSync, ElementsFollowTheScreenAndTheScalingAfterQuietFrames) {
    RectTransform& right = Element("Right", Vec2(-50.0f, 0.0f), Vec2(40.0f));
    right.SetAnchor(Vec2(1.0f, 0.5f));
    RectTransform& stretched = Element("Stretched", Vec2(0.0f), Vec2(0.0f));
    stretched.Stretch();
    RectTransform& top = Element("Top", Vec2(0.0f, -10.0f), Vec2(20.0f), &stretched.gameObject());
    top.SetAnchor(Vec2(0.5f, 1.0f));
    Frames(3);
    EXPECT_EQ(World(right), Vec2(1870.0f, 540.0f));
    EXPECT_EQ(World(top), Vec2(960.0f, 1070.0f));

    Screen::SetSize(1170, 540);
    Frames(1);
    EXPECT_EQ(World(right), Vec2(2290.0f, 540.0f));
    EXPECT_EQ(World(top), Vec2(1170.0f, 1070.0f));

    Frames(2);
    Screen::SetSize(1920, 1080);
    Frames(1);
    EXPECT_EQ(World(right), Vec2(1870.0f, 540.0f));
    EXPECT_EQ(World(top), Vec2(960.0f, 1070.0f));

    // Half the reference resolution on the same screen: twice the canvas units.
    CanvasScaling scaling = canvas->Scaling();
    scaling.referenceResolution = Vec2(3840.0f, 2160.0f);
    canvas->SetScaling(scaling);
    Frames(1);
    EXPECT_EQ(World(right), Vec2(3790.0f, 1080.0f));
    EXPECT_EQ(World(top), Vec2(1920.0f, 2150.0f));
}

TEST_F(LayoutSync, AMovedTransformIsTakenUpAfterQuietFrames) {
    RectTransform& parent = Element("Parent", Vec2(0.0f), Vec2(400.0f, 200.0f));
    RectTransform& child = Element("Child", Vec2(0.0f), Vec2(20.0f), &parent.gameObject());
    Frames(3);
    child.transform().SetLocalPosition(Vec3(30.0f, 40.0f, 0.0f));
    Frames(1);
    parent.SetSizeDelta(Vec2(100.0f));
    Frames(1);
    EXPECT_EQ(World(child), Vec2(990.0f, 580.0f));
    EXPECT_EQ(child.AnchoredPosition(), Vec2(30.0f, 40.0f));
}

// A hidden element's RectTransform never woke, so removing it tells the layout nothing; with another
// component added in its place the object looks as it did. The pass must not read the removed one
// (the sanitizer build catches that) and lays the child out under a plain parent.
TEST_F(LayoutSync, AHiddenElementThatLostItsRectTransformIsWalkedAfresh) {
    GameObject& holder = scene.CreateGameObject("Holder", &Root());
    holder.SetActive(false);
    RectTransform& parent = Element("Parent", Vec2(100.0f, 0.0f), Vec2(400.0f, 200.0f), &holder);
    RectTransform& child = Element("Child", Vec2(10.0f, 20.0f), Vec2(20.0f), &parent.gameObject());
    Frames(2);
    GameObject& plain = parent.gameObject();
    scene.DestroyImmediate(&parent);
    plain.AddComponent<Component>();
    Frames(2);
    EXPECT_EQ(plain.GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(World(child), Vec2(100.0f + 10.0f, 20.0f));
}

// Between layout changes the pass brings only moved elements in step; each is placed in its own
// parent's frame, deep in the tree as at the top.
TEST_F(LayoutSync, ElementsMovedDeepInAQuietTreeKeepTheirParentsFrames) {
    RectTransform& outer = Element("Outer", Vec2(0.0f), Vec2(400.0f, 200.0f));
    outer.SetPivot(Vec2(0.0f, 0.0f));
    RectTransform& inner = Element("Inner", Vec2(0.0f), Vec2(100.0f, 50.0f), &outer.gameObject());
    inner.SetAnchor(Vec2(1.0f, 1.0f));
    RectTransform& leaf = Element("Leaf", Vec2(0.0f), Vec2(10.0f), &inner.gameObject());
    leaf.SetAnchor(Vec2(0.0f, 0.0f));
    Frames(3);
    leaf.transform().SetLocalPosition(Vec3(-40.0f, -20.0f, 0.0f));
    inner.transform().SetLocalPosition(Vec3(390.0f, 190.0f, 0.0f));
    Frames(2);
    EXPECT_EQ(leaf.AnchoredPosition(), Vec2(10.0f, 5.0f));
    EXPECT_EQ(inner.AnchoredPosition(), Vec2(-10.0f, -10.0f));
    outer.SetSizeDelta(Vec2(600.0f, 300.0f));
    Frames(1);
    EXPECT_EQ(World(inner), Vec2(960.0f + 590.0f, 540.0f + 290.0f));
    EXPECT_EQ(World(leaf), Vec2(960.0f + 590.0f - 40.0f, 540.0f + 290.0f - 20.0f));
}

}  // namespace
}  // namespace uitest
