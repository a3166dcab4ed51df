// A root canvas lays its elements out inside the screen's safe area: on a notched phone held in
// landscape (2532 x 1170 pixels, a cut-out 141 pixels deep on the left, 141 kept clear on the right
// for symmetry, a home bar 63 pixels high at the bottom) everything anchored to the canvas's edges
// stays clear of them, a stretched element covers the safe area, and only an element that ignores
// the safe area (a backdrop) or a canvas that does not fit it reaches the screen's edges.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Transform.h"

namespace {

using namespace uitest;

class SafeAreaTest : public UiTest {
protected:
    SafeAreaTest() {
        Screen::SetSize(2532, 1170);
        Screen::SetSafeArea({141.0f, 0.0f, 141.0f, 63.0f});
    }
    ~SafeAreaTest() override { Screen::SetSafeArea({}); }

    // The safe area in canvas units: the screen is 1170 high, the canvas 1080, so a unit is 1170/1080
    // pixels.
    static Rect Expected() {
        const float k = 1080.0f / 1170.0f;
        return Rect{141.0f * k, 63.0f * k, (2532.0f - 282.0f) * k, (1170.0f - 63.0f) * k};
    }

    RectTransform& Corner(const char* name, Vec2 anchor) {
        RectTransform& r = Element(name, Vec2(0.0f), Vec2(100.0f, 60.0f));
        r.SetAnchor(anchor);
        r.SetPivot(anchor);
        return r;
    }
};

void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.w, want.w, 0.01f) << what;
    EXPECT_NEAR(got.h, want.h, 0.01f) << what;
}

}  // namespace

TEST_F(SafeAreaTest, ElementsAnchoredToTheEdgesStayInsideTheSafeArea) {
    const Rect safe = Expected();
    ExpectRect(canvas->SafeRect(), safe, "the canvas's safe rectangle");
    struct Case {
        const char* name;
        Vec2 anchor;
        Vec2 corner;  // where the element's matching corner must lie, as fractions of the safe area
    } cases[] = {
        {"top left", {0.0f, 1.0f}, {0.0f, 1.0f}},    {"top right", {1.0f, 1.0f}, {1.0f, 1.0f}},
        {"bottom left", {0.0f, 0.0f}, {0.0f, 0.0f}}, {"bottom right", {1.0f, 0.0f}, {1.0f, 0.0f}},
        {"middle", {0.5f, 0.5f}, {0.5f, 0.5f}},      {"left edge", {0.0f, 0.5f}, {0.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        RectTransform& r = Corner(c.name, c.anchor);
        const Rect drawn = r.CanvasRect();
        const Vec2 at = drawn.PointAt(c.anchor), want = safe.PointAt(c.corner);
        EXPECT_NEAR(at.x, want.x, 0.01f) << c.name;
        EXPECT_NEAR(at.y, want.y, 0.01f) << c.name;
    }

    RectTransform& stretched = CreateUiObject(scene, "stretched", &Root());
    stretched.Stretch();
    ExpectRect(stretched.CanvasRect(), safe, "a stretched element covers the safe area");
    RectTransform& backdrop = CreateUiObject(scene, "backdrop", &Root());
    backdrop.Stretch();
    backdrop.SetIgnoresSafeArea(true);
    ExpectRect(backdrop.CanvasRect(), Rect{0.0f, 0.0f, 2532.0f * 1080.0f / 1170.0f, 1080.0f},
               "a backdrop covers all");
    // Its children lie in it as in any parent.
    RectTransform& inBackdrop = CreateUiObject(scene, "in backdrop", &backdrop.gameObject());
    inBackdrop.Stretch();
    ExpectRect(inBackdrop.CanvasRect(), backdrop.CanvasRect(), "under the backdrop");
}

// A new safe area (the phone turned the other way, a bar shown) moves everything on the next frame,
// also where the layout had nothing else to do; a canvas that does not fit the safe area ignores it.
TEST_F(SafeAreaTest, TheLayoutFollowsANewSafeAreaAndACanvasMayIgnoreIt) {
    RectTransform& topLeft = Corner("top left", Vec2(0.0f, 1.0f));
    scene.StepFrames(2);
    EXPECT_NEAR(topLeft.transform().Position().x, Expected().x, 0.01f);

    Screen::SetSafeArea({0.0f, 0.0f, 141.0f, 63.0f});
    scene.StepFrames(1);
    EXPECT_NEAR(topLeft.transform().Position().x, 0.0f, 0.01f) << "the cut-out went to the other side";

    canvas->SetFitsSafeArea(false);
    RectTransform& bottomRight = Corner("bottom right", Vec2(1.0f, 0.0f));
    scene.StepFrames(1);
    EXPECT_NEAR(bottomRight.CanvasRect().Max().x, 2532.0f * 1080.0f / 1170.0f, 0.01f);
    EXPECT_NEAR(bottomRight.CanvasRect().y, 0.0f, 0.01f);
}

// Insets that would leave no screen are cut down: a tenth of each side always stays.
TEST(SafeArea, InsetsNeverTakeTheWholeScreen) {
    Screen::SetSize(800, 400);
    Screen::SetSafeArea({700.0f, 300.0f, 300.0f, -5.0f});
    const ScreenInsets in = Screen::SafeArea();
    EXPECT_NEAR(in.left + in.right, 720.0f, 0.01f);
    EXPECT_NEAR(in.left / in.right, 700.0f / 300.0f, 0.01f);
    EXPECT_EQ(in.bottom, 0.0f) << "a negative inset reads as 0";
    EXPECT_NEAR(in.top, 300.0f, 0.01f);
    Screen::SetSafeArea({});
    Screen::SetSize(1920, 1080);
}
