// The minimap: the track's outline drawn from its mesh, and the dots that follow the cars, by the one
// mapping from the ground to the map.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Game/UICarDot.h"
#include "game/Game/UISpline.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// A track whose bounds run from (-50, 0, -100) to (50, 0, 100): four corners and a middle point, in
// two submeshes.
engine::MeshPtr TrackMesh() {
    auto mesh = engine::Mesh::Create("Track");
    for (Vec3 p : {Vec3(-50, 0, -100), Vec3(50, 0, -100), Vec3(50, 0, 100), Vec3(-50, 0, 100), Vec3(0, 2, 0)})
        mesh->vertices.push_back(engine::Vertex{p});
    // Four triangles fan out from the middle vertex 4, two in each submesh. Both submeshes index
    // the one vertex list.
    mesh->submeshes = {{0, 1, 4, 1, 2, 4}, {2, 3, 4, 3, 0, 4}};
    mesh->RecalculateBounds();
    return mesh;
}

TEST(MinimapMapping, TheTracksDepthFillsTheHeightAndTheWidthKeepsItsProportions) {
    engine::Bounds bounds{Vec3(-50, 0, -100), Vec3(50, 0, 100)};
    struct Case {
        Vec2 size, ground, map;
    };
    // With a track 100 wide and 200 deep, y is (share of depth - 0.5) * height and x is (share of
    // width - 1) * map width * 100/200, so the track's right edge lies at 0. Ground x 0 on a 100
    // wide map gives -0.5 * 100 * 0.5 = -25.
    const Case cases[] = {
        {{200, 200}, {-50, -100}, {-100, -100}}, {{200, 200}, {50, 100}, {0, 100}},
        {{200, 200}, {0, 0}, {-50, 0}},          {{100, 200}, {0, 100}, {-25, 100}},
        {{100, 200}, {50, 100}, {0, 100}},
    };
    for (const Case& c : cases) {
        // Begins with a value no case expects, so an output left unwritten would fail.
        Vec2 out(123.0f);
        ASSERT_TRUE(UISpline::MapPoint(c.ground, bounds, c.size, out));
        EXPECT_NEAR(out.x, c.map.x, 1e-4f) << c.ground.x << "," << c.ground.y << " in " << c.size.x;
        EXPECT_NEAR(out.y, c.map.y, 1e-4f) << c.ground.x << "," << c.ground.y << " in " << c.size.x;
    }
    // A width of zero leaves no share of the width to compute, so the mapping returns false and
    // must leave the output as it was.
    Vec2 untouched(7.0f);
    EXPECT_FALSE(UISpline::MapPoint(Vec2(0.0f), engine::Bounds{Vec3(0, 0, -1), Vec3(0, 0, 1)}, Vec2(200.0f),
                                    untouched))
        << "a track without width";
    EXPECT_EQ(untouched, Vec2(7.0f));
}

TEST(MinimapMapping, ColoursGoToEightBitsPerChannelRoundingHalvesToEven) {
    struct Case {
        float in;
        int out;
    };
    // 0.5 is 127.5 of 255 (even: 128); 0.25 is 63.75 (64); 1.5 and -0.5 are clamped.
    for (Case c :
         {Case{0.5f, 128}, Case{0.25f, 64}, Case{1.5f, 255}, Case{-0.5f, 0}, Case{0.0f, 0}, Case{1.0f, 255}})
        EXPECT_FLOAT_EQ(UISpline::To8Bit(engine::Color(c.in)).x, float(c.out) / 255.0f) << c.in;
}

class Minimap : public ::testing::Test {
protected:
    Minimap() {
        engine::GameObject& canvas = scene.CreateGameObject("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        engine::GameObject& trackObject = scene.CreateGameObject("Track");
        // The material is left null, since the outline takes its shape from the mesh and its
        // colour from the map.
        track = &trackObject.AddComponent<engine::MeshRenderer>(TrackMesh(), engine::MaterialPtr{});
        engine::ui::RectTransform& rect = engine::ui::CreateUiObject(canvas, "Map");
        rect.SetSize(Vec2(200.0f));
        map = &rect.gameObject().AddComponent<UISpline>();
        map->SetTrack(track);
    }
    UICarDot& AddDot(engine::Transform* target) {
        engine::ui::RectTransform& rect = engine::ui::CreateUiObject(map->gameObject(), "Dot");
        rect.SetSize(Vec2(20.0f));
        // No tested car maps to this place, so a dot that has not been moved can be told from one
        // that has.
        rect.SetAnchoredPosition(Vec2(33.0f, 44.0f));
        auto& dot = rect.gameObject().AddComponent<UICarDot>();
        // A null target leaves the dot unbound until Bind is called.
        dot._target = engine::Ptr<engine::Transform>(target);
        return dot;
    }
    static Vec2 Anchored(const UICarDot& dot) {
        return dot.GetComponent<engine::ui::RectTransform>()->AnchoredPosition();
    }

    // Owns the objects behind `track` and `map`, so both pointers last as long as the fixture.
    engine::Scene scene;
    engine::MeshRenderer* track = nullptr;
    UISpline* map = nullptr;
};

TEST_F(Minimap, TheOutlineIsTheTrackMeshSeenFromAboveInTheMapsColour) {
    map->SetColor(engine::Color(0.5f, 1.0f, 0.25f, 1.0f));
    const engine::ui::UiMeshBuilder& mesh = map->Mesh();
    ASSERT_EQ(mesh.VertexCount(), 5u);
    // One point for each track vertex, in the same order: vertex 2 at ground (50, 100) becomes (0,
    // 100).
    const Vec2 expected[] = {{-100, -100}, {0, -100}, {0, 100}, {-100, 100}, {-50, 0}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(mesh.vertices[i].position.x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(mesh.vertices[i].position.y, expected[i].y, 1e-4f) << i;
        EXPECT_EQ(mesh.vertices[i].position.z, 0.0f) << "the height is dropped";
        EXPECT_EQ(mesh.vertices[i].color, engine::Color(128.0f / 255.0f, 1.0f, 64.0f / 255.0f, 1.0f));
        EXPECT_EQ(mesh.vertices[i].uv, Vec2(0.0f));
    }
    // The submeshes are joined one after the other, and their indices need no offset because they
    // share the vertices.
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4}));
}

TEST_F(Minimap, TheOutlineIsRebuiltOnlyWhenItsLookChanges) {
    // Builds the outline once, so the version read next is that of a finished mesh and later rises
    // come from changes.
    map->Mesh();
    const uint64_t built = map->MeshVersion();
    scene.StepFrames(10, 1.0f / 60.0f);
    // Moving the map leaves the outline alone because its points are relative to the map's own
    // rectangle.
    map->transform().SetLocalPosition(Vec3(300.0f, 0.0f, 0.0f));
    map->Mesh();
    EXPECT_EQ(map->MeshVersion(), built) << "frames and moves reuse the outline";

    map->SetColor(engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    const engine::ui::UiMeshBuilder& red = map->Mesh();
    EXPECT_EQ(map->MeshVersion(), built + 1);
    EXPECT_EQ(red.vertices[0].color, engine::Color(1.0f, 0.0f, 0.0f, 1.0f)) << "redrawn in the new colour";
    // A new size changes the mapping: vertex 2 stays at the right edge, x = 0, and the middle
    // vertex goes from -50 to -25. The two Mesh calls that follow raise the version by one, so the
    // second reuses the first's result.
    map->rectTransform()->SetSize(Vec2(100.0f, 200.0f));
    EXPECT_NEAR(map->Mesh().vertices[2].position.x, 0.0f, 1e-4f);
    EXPECT_NEAR(map->Mesh().vertices[4].position.x, -25.0f, 1e-4f);
    EXPECT_EQ(map->MeshVersion(), built + 2);
}

TEST_F(Minimap, ADotFollowsItsCarByTheSameMappingAndAnUnboundOneStays) {
    engine::GameObject& car = scene.CreateGameObject("Car");
    CarRaceInfo& info = car.AddComponent<CarRaceInfo>();
    UICarDot& dot = AddDot(nullptr);
    // Binding gives the dot its target after creation; `idle` is made the same way and left
    // unbound for comparison.
    dot.Bind(info);
    UICarDot& idle = AddDot(nullptr);
    struct Case {
        Vec3 world;
        Vec2 map;
    };
    // The heights 7 and -3 must have no effect, since the mapping takes just x and z.
    for (Case c :
         {Case{{-50, 7, -100}, {-100, -100}}, Case{{50, 0, 100}, {0, 100}}, Case{{0, -3, 0}, {-50, 0}}}) {
        car.transform().SetPosition(c.world);
        scene.Step(1.0f / 60.0f);
        EXPECT_NEAR(Anchored(dot).x, c.map.x, 1e-3f);
        EXPECT_NEAR(Anchored(dot).y, c.map.y, 1e-3f);
    }
    EXPECT_EQ(Anchored(idle), Vec2(33.0f, 44.0f)) << "a dot without a target stays where it is";

    // The last case left the dot at about (-50, 0), and it should stay there.
    const Vec2 last = Anchored(dot);
    scene.Destroy(car);
    // Two frames, so the dot is also updated in one that begins after the car is gone.
    scene.StepFrames(2, 1.0f / 60.0f);
    EXPECT_EQ(Anchored(dot), last) << "nor does a dot whose car is gone move";
}

}  // namespace
