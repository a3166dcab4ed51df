/*
 * Checks the geometry and colours that the UI graphics and their effects write into their meshes,
 * and when a mesh is built again. A setter only changes the component; the next call to Mesh()
 * rebuilds if needed, so the tests call it again after each change. Positions in a mesh are
 * relative to the element's pivot, which is its middle unless a test moves it. Two helpers judge
 * the result by covered area and by the presence of a vertex, which leaves the order of triangles
 * free except where a test is about that order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/CornerCutPanel.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Outline.h"
#include "engine/ui/ProgressRing.h"
#include "UiFixture.h"

using namespace uitest;

namespace {

// Adds up half the cross product of two edges per triangle: (0,0), (4,0), (0,2) gives 0.5 * 8 = 4.
// The absolute value makes winding irrelevant. Overlapping triangles count twice, so a match with
// the expected area also means that the pieces do not overlap. With a colour given, a triangle
// belongs to the colour of its first vertex.
float Area(const UiMeshBuilder& m, const Color* only = nullptr) {
    float area = 0.0f;
    // Written as i + 2 < size because size() - 2 would wrap around to a huge number on an empty
    // mesh.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const UiVertex& a = m.vertices[m.indices[i]];
        const UiVertex& b = m.vertices[m.indices[i + 1]];
        const UiVertex& c = m.vertices[m.indices[i + 2]];
        if (only && a.color != *only) continue;
        Vec3 ab = b.position - a.position, ac = c.position - a.position;
        area += 0.5f * std::fabs(ab.x * ac.y - ab.y * ac.x);
    }
    return area;
}

// Compares x and y within a thousandth, since corners found through angles carry rounding errors.
// z is ignored.
bool HasVertexAt(const UiMeshBuilder& m, Vec2 p) {
    for (auto& v : m.vertices)
        if (std::fabs(v.position.x - p.x) < 1e-3f && std::fabs(v.position.y - p.y) < 1e-3f) return true;
    return false;
}

// Counts its builds: one quad over its rectangle.
class CountingGraphic : public Graphic {
public:
    int builds = 0;

protected:
    // Adds to the mesh without clearing it. The test below still finds 4 vertices after seven
    // builds, so the mesh arrives here empty each time.
    void Build(UiMeshBuilder& mesh) override {
        ++builds;
        Rect r = LocalRect();
        mesh.AddRect(r.Min(), r.Max(), GetColor());
    }
};

// Building is lazy: the counter moves only inside Mesh(), and by one at most however many changes
// came before. Each step therefore makes its change, calls Mesh() and then reads the counter.
TEST_F(UiTest, ACustomGraphicIsRebuiltOnlyWhenAsked) {
    RectTransform& rt = Element("Minimap", Vec2(0.0f), Vec2(200.0f));
    auto& g = rt.gameObject().AddComponent<CountingGraphic>();
    g.Mesh();
    g.Mesh();
    EXPECT_EQ(g.builds, 1);

    // Moving, turning, scaling and fading do not change the geometry.
    rt.SetAnchoredPosition(Vec2(50.0f, 0.0f));
    rt.transform().SetLocalScale(Vec3(2.0f));
    rt.transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 30.0f));
    rt.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    // Setting the colour it already has is not a change and must not cost a rebuild.
    g.SetColor(g.GetColor());
    scene.StepFrames(3);
    g.Mesh();
    EXPECT_EQ(g.builds, 1);

    g.SetDirty();
    g.Mesh();
    EXPECT_EQ(g.builds, 2);

    // The colour is stored in the vertices, so unlike the group's alpha above, a new one needs a
    // rebuild.
    g.SetColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(g.Mesh().vertices[0].color, Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(g.builds, 3);

    // Size and pivot both change the local rectangle that Build reads, whereas the anchored
    // position only moves it.
    rt.SetSizeDelta(Vec2(100.0f, 200.0f));
    g.Mesh();
    EXPECT_EQ(g.builds, 4);
    rt.SetPivot(Vec2(0.0f));
    g.Mesh();
    EXPECT_EQ(g.builds, 5);

    // The outline reworks the finished mesh, so adding it and disabling it each call for a fresh
    // build.
    auto& outline = rt.gameObject().AddComponent<Outline>();
    g.Mesh();
    EXPECT_EQ(g.builds, 6);
    outline.SetEnabled(false);
    // Back to the plain quad without rims. This call to Mesh() also triggers the seventh build, so
    // it has to come before the counter is read.
    EXPECT_EQ(g.Mesh().VertexCount(), 4u);
    EXPECT_EQ(g.builds, 7);
    EXPECT_EQ(g.MeshVersion(), 7u);
}

struct FillCase {
    const char* name;
    FillMethod method;
    // Its meaning depends on the method: 0 is left or bottom and 1 is right or top for the
    // straight fills, while 2 is the top for a radial one.
    int origin;
    bool clockwise;
    float amount;
};

class FillTable : public UiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTable, DrawsTheFilledShareOfTheRectangle) {
    const FillCase& c = GetParam();
    Image& image = Panel("Bar", Vec2(0.0f), Vec2(200.0f, 100.0f));
    image.SetType(ImageType::Filled);
    image.SetFillMethod(c.method);
    image.SetFillOrigin(c.origin);
    image.SetFillClockwise(c.clockwise);
    image.SetFillAmount(c.amount);
    const UiMeshBuilder& mesh = image.Mesh();
    // The whole rectangle is 20000 in area, so an amount of 0.3 has to cover 6000. This does not
    // show which side the fill starts from.
    EXPECT_NEAR(Area(mesh), 200.0f * 100.0f * c.amount, 1.0f);
    for (auto& v : mesh.vertices) {
        EXPECT_GE(v.uv.x, -1e-5f);
        EXPECT_LE(v.uv.x, 1.0f + 1e-5f);
        // A partial fill must cut the sprite off and not squeeze it: filled to 0.3 from the left,
        // the edge at x = -40 has u = 60 / 200 = 0.3, not 1.
        EXPECT_NEAR(v.uv.x, (v.position.x + 100.0f) / 200.0f, 1e-4f) << "uv follows the position";
        EXPECT_NEAR(v.uv.y, (v.position.y + 50.0f) / 100.0f, 1e-4f);
    }
}

// The radial amounts are all multiples of an eighth, because each eighth of a turn then spans a
// triangle from the centre between the middle of a side and a corner: 100 * 50 / 2 = 2500, exactly
// an eighth of 20000. In between, area does not grow evenly with angle.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillTable,
    ::testing::Values(FillCase{"Empty", FillMethod::Horizontal, 0, true, 0.0f},
                      FillCase{"HorizontalFromLeft", FillMethod::Horizontal, 0, true, 0.3f},
                      FillCase{"HorizontalFromRight", FillMethod::Horizontal, 1, true, 0.3f},
                      FillCase{"VerticalFromBottom", FillMethod::Vertical, 0, true, 0.75f},
                      FillCase{"VerticalFromTop", FillMethod::Vertical, 1, true, 0.75f},
                      FillCase{"Full", FillMethod::Radial360, 2, true, 1.0f},
                      // A radial fill turns by angle; its area follows the amount at every eighth.
                      FillCase{"RadialEighth", FillMethod::Radial360, 2, true, 0.125f},
                      FillCase{"RadialThreeEighths", FillMethod::Radial360, 0, true, 0.375f},
                      FillCase{"RadialHalfAntiClockwise", FillMethod::Radial360, 1, false, 0.5f},
                      FillCase{"RadialSevenEighths", FillMethod::Radial360, 3, true, 0.875f}),
    [](const auto& info) { return std::string(info.param.name); });

// The direction is not set at first, so the first three checks also pin clockwise as the default.
TEST_F(UiTest, RadialFillsStartAtTheirOriginAndTurnTheRightWay) {
    Image& image = Panel("Cooldown", Vec2(0.0f), Vec2(200.0f, 100.0f));
    image.SetType(ImageType::Filled);
    image.SetFillMethod(FillMethod::Radial360);
    image.SetFillOrigin(2);  // top
    image.SetFillAmount(0.125f);
    // From the top centre clockwise, an eighth reaches the top right corner.
    EXPECT_TRUE(HasVertexAt(image.Mesh(), Vec2(0.0f, 50.0f)));
    EXPECT_TRUE(HasVertexAt(image.Mesh(), Vec2(100.0f, 50.0f)));
    EXPECT_FALSE(HasVertexAt(image.Mesh(), Vec2(-100.0f, 50.0f)));
    image.SetFillClockwise(false);
    EXPECT_TRUE(HasVertexAt(image.Mesh(), Vec2(-100.0f, 50.0f)));
    EXPECT_FALSE(HasVertexAt(image.Mesh(), Vec2(100.0f, 50.0f)));

    // A third of a turn clockwise from the top ends 30 degrees below the right, measured in the
    // rectangle's unit square: at (1, -tan 30) of the half size.
    image.SetFillClockwise(true);
    image.SetFillAmount(1.0f / 3.0f);
    EXPECT_TRUE(HasVertexAt(image.Mesh(), Vec2(100.0f, -50.0f * std::tan(30.0f * kDeg2Rad))));
    // The sweep passes the top right corner at 45 degrees and needs a vertex there to follow the
    // rectangle. It stops at 120 degrees, short of the bottom right corner at 135.
    EXPECT_TRUE(HasVertexAt(image.Mesh(), Vec2(100.0f, 50.0f)));
    EXPECT_FALSE(HasVertexAt(image.Mesh(), Vec2(100.0f, -50.0f)));

    // Amounts are clamped to 0 to 1 when set. At 0 the mesh has no geometry at all, not a set of
    // triangles without area.
    image.SetFillAmount(1.7f);
    EXPECT_EQ(image.FillAmount(), 1.0f);
    image.SetFillAmount(-1.0f);
    EXPECT_EQ(image.FillAmount(), 0.0f);
    EXPECT_TRUE(image.Mesh().Empty());
}

TEST_F(UiTest, ASlicedImageKeepsItsBordersAtTheirSize) {
    Image& image = Panel("Frame", Vec2(0.0f), Vec2(300.0f, 100.0f));
    image.SetSprite(Sprite{"frame", Vec2(64.0f), Vec4(16.0f, 8.0f, 16.0f, 8.0f)});
    image.SetType(ImageType::Sliced);
    const UiMeshBuilder& mesh = image.Mesh();
    // Three columns by three rows make nine pieces of two triangles each.
    EXPECT_EQ(mesh.TriangleCount(), 18u);
    EXPECT_NEAR(Area(mesh), 300.0f * 100.0f, 0.5f);
    // The left border column is 16 wide and maps to the sprite's first 16 pixels.
    EXPECT_TRUE(HasVertexAt(mesh, Vec2(-150.0f + 16.0f, -50.0f + 8.0f)));
    // Without this flag the loop would pass unnoticed if no vertex lay on the border line at x =
    // -150 + 16 = -134. The u expected there is 16 / 64 = 0.25.
    bool found = false;
    for (auto& v : mesh.vertices)
        if (std::fabs(v.position.x - (-134.0f)) < 1e-3f) {
            EXPECT_NEAR(v.uv.x, 0.25f, 1e-5f);
            found = true;
        }
    EXPECT_TRUE(found);

    // Borders wider than the rectangle shrink together instead of overlapping.
    image.rectTransform()->SetSizeDelta(Vec2(16.0f, 100.0f));
    // The left and right borders ask for 32 in a width of 16. If they kept their size they would
    // overlap, and Area would come out too large.
    EXPECT_NEAR(Area(image.Mesh()), 16.0f * 100.0f, 0.5f);
}

TEST_F(UiTest, PreserveAspectFitsTheSpriteByThePivot) {
    Image& image = Panel("Icon", Vec2(0.0f), Vec2(100.0f));
    // The 200 by 100 sprite has to be halved to fit the 100 wide square, giving 100 by 50, or y
    // from -25 to 25 around the middle.
    image.SetSprite(Sprite{"wide", Vec2(200.0f, 100.0f)});
    image.SetPreserveAspect(true);
    EXPECT_TRUE(HasVertexAt(image.Mesh(), Vec2(-50.0f, -25.0f)));
    EXPECT_TRUE(HasVertexAt(image.Mesh(), Vec2(50.0f, 25.0f)));
    // With the pivot on the bottom edge the fitted picture rests on it, so y now runs from 0 to
    // 50.
    image.rectTransform()->SetPivot(Vec2(0.5f, 0.0f));
    EXPECT_TRUE(HasVertexAt(image.Mesh(), Vec2(-50.0f, 0.0f)));
    EXPECT_TRUE(HasVertexAt(image.Mesh(), Vec2(50.0f, 50.0f)));

    image.SetNativeSize();
    EXPECT_EQ(image.rectTransform()->Size(), Vec2(200.0f, 100.0f));
}

TEST_F(UiTest, SpritesAreLookedUpByName) {
    // The sprite table is shared by the whole program, so it is cleared before and after to keep
    // tests from seeing each other's sprites.
    Sprites::Clear();
    Sprites::Define(Sprite{"tyre_soft", Vec2(64.0f, 64.0f)});
    Image& image = Panel("Icon", Vec2(0.0f), Vec2(100.0f));
    image.SetSprite("tyre_soft");
    EXPECT_EQ(image.GetSprite().size, Vec2(64.0f));
    // An unknown name is kept with a size of zero and not rejected, which lets the sprite be
    // defined later.
    image.SetSprite("not_defined");
    EXPECT_EQ(image.GetSprite().name, "not_defined");
    EXPECT_EQ(image.GetSprite().size, Vec2(0.0f));
    image.SetSprite("");
    EXPECT_TRUE(image.GetSprite().Empty());
    Sprites::Clear();
}

// A screen built before the renderer painted its sprites names them while they are still unknown;
// the slicing of the sprite defined afterwards counts once the image is drawn.
TEST_F(UiTest, ASpriteDefinedAfterTheImageNamedItIsSlicedWhenDrawn) {
    Sprites::Clear();
    Image& image = Panel("Frame", Vec2(0.0f), Vec2(300.0f, 100.0f));
    image.SetSprite("late_frame");
    image.SetType(ImageType::Sliced);
    // Defined after the image was given both name and type, but before its first Mesh(), which is
    // where the borders have to be looked up. A plain stretched sprite would have 2 triangles, not
    // 18.
    Sprites::Define(Sprite{"late_frame", Vec2(64.0f), Vec4(16.0f)});
    const UiMeshBuilder& mesh = image.Mesh();
    EXPECT_EQ(mesh.TriangleCount(), 18u) << "nine pieces, not the whole sprite stretched";
    EXPECT_TRUE(HasVertexAt(mesh, Vec2(-150.0f + 16.0f, -50.0f + 16.0f)));
    Sprites::Clear();
}

TEST_F(UiTest, AProgressRingCoversItsProgressInTheGraphicsColourOverTheBase) {
    RectTransform& rt = Element("Tyre", Vec2(0.0f), Vec2(100.0f, 60.0f));
    auto& ring = rt.gameObject().AddComponent<ProgressRing>();
    const Color wear(0.2f, 0.2f, 0.2f, 1.0f), compound(1.0f, 0.0f, 0.0f, 1.0f);
    ring.SetColor(wear);
    ring.SetBaseColor(compound);
    ring.SetThickness(10.0f);
    ring.SetSegments(256);
    // The outer radius is half the shorter side, 60 / 2 = 30, and the thickness of 10 leaves an
    // inner radius of 20. The many segments bring the polygon close enough to the true circle for
    // the 1% tolerance.
    const float annulus = kPi * (30.0f * 30.0f - 20.0f * 20.0f);

    // Progress has not been set yet and starts at zero, so the whole ring shows the base colour.
    EXPECT_NEAR(Area(ring.Mesh(), &compound), annulus, annulus * 0.01f);
    EXPECT_EQ(Area(ring.Mesh(), &wear), 0.0f);

    ring.SetProgress(0.25f);
    EXPECT_NEAR(Area(ring.Mesh(), &wear), annulus * 0.25f, annulus * 0.01f);
    // The arc starts at the top and runs clockwise: its far end is at the right.
    EXPECT_TRUE(HasVertexAt(ring.Mesh(), Vec2(0.0f, 30.0f)));
    EXPECT_TRUE(HasVertexAt(ring.Mesh(), Vec2(30.0f, 0.0f)));

    ring.SetProgress(2.0f);
    EXPECT_EQ(ring.Progress(), 1.0f);
    // The inner radius cannot fall below zero, so the ring fills up to the full circle of radius
    // 30, with an area of pi * 900.
    ring.SetThickness(100.0f);  // thicker than the radius: a disc
    EXPECT_NEAR(Area(ring.Mesh(), &wear), kPi * 900.0f, kPi * 9.0f);
}

TEST_F(UiTest, ACornerCutPanelCutsItsChosenCorners) {
    RectTransform& rt = Element("Label", Vec2(0.0f), Vec2(200.0f, 60.0f));
    auto& panel = rt.gameObject().AddComponent<CornerCutPanel>();
    panel.SetCutSize(10.0f);
    // All four corners are cut by default. Each cut removes a triangle of 10 * 10 / 2 = 50, which
    // leaves 12000 - 200 = 11800.
    EXPECT_NEAR(Area(panel.Mesh()), 200.0f * 60.0f - 4 * 50.0f, 1e-2f);
    EXPECT_FALSE(HasVertexAt(panel.Mesh(), Vec2(-100.0f, 30.0f)));

    // The corners are flags combined with |. The top right one is left out and keeps its square
    // corner, while the cut at the top left starts 10 further in, at x = -90.
    panel.SetCorners(kCutTopLeft | kCutBottomRight);
    EXPECT_NEAR(Area(panel.Mesh()), 200.0f * 60.0f - 2 * 50.0f, 1e-2f);
    EXPECT_TRUE(HasVertexAt(panel.Mesh(), Vec2(100.0f, 30.0f)));
    EXPECT_TRUE(HasVertexAt(panel.Mesh(), Vec2(-90.0f, 30.0f)));

    // A cut bigger than the panel stops at half its shorter side.
    panel.SetCorners(kCutAll);
    panel.SetCutSize(500.0f);
    // Half of 60 is 30, so each cut takes away 30 * 30 / 2 = 450 and 10200 remain.
    EXPECT_NEAR(Area(panel.Mesh()), 200.0f * 60.0f - 4 * 450.0f, 1e-2f);

    panel.SetColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    for (auto& v : panel.Mesh().vertices) EXPECT_EQ(v.color, Color(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(UiTest, AnOutlineDrawsFourRimsBeneathTheGraphic) {
    Image& image = Panel("Bar", Vec2(0.0f), Vec2(100.0f, 20.0f));
    image.SetColor(Color(1.0f, 1.0f, 1.0f, 0.5f));
    auto& outline = image.gameObject().AddComponent<Outline>();
    outline.SetEffectColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    outline.SetEffectDistance(Vec2(3.0f, 2.0f));
    const UiMeshBuilder& mesh = image.Mesh();
    // Four rims and the graphic make five quads of 4 vertices, so the graphic's own begin at 16.
    // Stopping here on a mismatch keeps the fixed indices below within the vertex list.
    ASSERT_EQ(mesh.VertexCount(), 20u);
    EXPECT_EQ(mesh.TriangleCount(), 10u);
    // The rims come first (drawn beneath), in the effect colour with the graphic's alpha.
    EXPECT_EQ(mesh.vertices[0].color, Color(1.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(mesh.vertices[0].position, Vec3(-50.0f + 3.0f, -10.0f + 2.0f, 0.0f));
    EXPECT_EQ(mesh.vertices[16].color, Color(1.0f, 1.0f, 1.0f, 0.5f));
    EXPECT_EQ(mesh.vertices[16].position, Vec3(-50.0f, -10.0f, 0.0f));
    // The rims' 4 * 6 = 24 indices come first. The graphic's indices must be raised by 16 along
    // with its vertices, or its triangles would draw a rim again.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(mesh.indices[24 + i], mesh.indices[i] + 16);

    // The pulse that writes the outline colour every frame rebuilds the mesh with it.
    outline.SetEffectColor(Color(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(image.Mesh().vertices[0].color.w, 0.0f);
    // With the graphic's alpha left out, the outline keeps its own 1.0, where it would otherwise
    // be 1.0 * 0.5.
    outline.SetUseGraphicAlpha(false);
    outline.SetEffectColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(image.Mesh().vertices[0].color.w, 1.0f);
}

// Gradient and image colour multiply per channel: the red start (1, 0, 0) times (0.5, 1, 1) gives
// (0.5, 0, 0), and the blue end stays (0, 0, 1). The direction is vertical until it is set.
TEST_F(UiTest, AGradientTintsAcrossTheRectangle) {
    Image& image = Panel("Segment", Vec2(0.0f), Vec2(100.0f, 20.0f));
    image.SetColor(Color(0.5f, 1.0f, 1.0f, 1.0f));
    auto& gradient = image.gameObject().AddComponent<Gradient>();
    gradient.SetValue(ColorGradient{Color(1.0f, 0.0f, 0.0f, 1.0f), Color(0.0f, 0.0f, 1.0f, 1.0f)});
    const UiMeshBuilder& mesh = image.Mesh();
    for (auto& v : mesh.vertices) {
        if (v.position.y < 0.0f)
            EXPECT_EQ(v.color, Color(0.5f, 0.0f, 0.0f, 1.0f)) << "bottom: start, times the colour";
        else
            EXPECT_EQ(v.color, Color(0.0f, 0.0f, 1.0f, 1.0f)) << "top: end";
    }
    gradient.SetDirection(GradientDirection::Horizontal);
    // Only red is compared, as it alone tells the ends apart here: 0.5 on the left at the start, 0
    // on the right at the end.
    for (auto& v : image.Mesh().vertices)
        EXPECT_EQ(v.color.x, v.position.x < 0.0f ? 0.5f : 0.0f);

    // Switching gradients (a tyre button selected, then not) shows at once.
    ColorGradient selected{Color(0.0f, 1.0f, 0.0f, 1.0f), Color(0.0f, 1.0f, 0.0f, 1.0f)};
    gradient.SetValue(selected);
    EXPECT_EQ(image.Mesh().vertices[0].color, Color(0.0f, 1.0f, 0.0f, 1.0f));
}

}  // namespace
