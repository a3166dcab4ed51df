// The renderer-facing model without a GPU: meshes made in code face outwards, renderers own their
// material copies, the render world follows what is active, cameras project, debug drawing obeys its
// switch.

#include <gtest/gtest.h>

#include <functional>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/RoadBuilder.h"
#include "engine/render/Scenery.h"
#include "engine/render/VehicleModels.h"

using namespace engine;

namespace {

// `center` has to lie inside the shape, on the inner side of each face, because the test judges
// outwards by the direction away from it. A shape built off the origin needs its own centre here.
struct ShapeCase {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    Vec3 center;
};

// Every triangle of a closed shape faces away from its centre (clockwise seen from outside).
TEST(MeshBuilder, ClosedShapesFaceOutwards) {
    const ShapeCase cases[] = {
        {"box", [](MeshBuilder& b) { b.Box(Vec3(1, 2, 3), Vec3(2, 1, 4)); }, Vec3(1, 2, 3)},
        {"tapered box", [](MeshBuilder& b) { b.TaperedBox(Vec3(0), Vec3(2, 1, 2), Vec2(0.3f)); }, Vec3(0)},
        {"cylinder x", [](MeshBuilder& b) { b.Cylinder(Vec3(0), Axis::X, 1.0f, 2.0f, 12); }, Vec3(0)},
        {"cylinder y", [](MeshBuilder& b) { b.Cylinder(Vec3(0, 1, 0), Axis::Y, 0.5f, 3.0f, 7, false); }, Vec3(0, 1, 0)},
        {"sphere", [](MeshBuilder& b) { b.Sphere(Vec3(0), 1.0f, 6, 10); }, Vec3(0)},
        {"loft",
         [](MeshBuilder& b) {
             // The corners run clockwise with x to the right and y up, as does the profile given
             // to Extrude below. The same ring at both ends makes a straight prism.
             std::vector<Vec2> ring = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
             b.Loft({{-1.0f, ring}, {1.0f, ring}});
         },
         Vec3(0)},
        {"extrude", [](MeshBuilder& b) { b.Extrude({{-1, 0}, {-1, 1}, {1, 1}, {1, 0}}, 0.5f); }, Vec3(0, 0.5f, 0)},
    };
    for (const auto& c : cases) {
        MeshBuilder b;
        c.build(b);
        MeshPtr m = b.Build(c.name);
        ASSERT_GT(m->TriangleCount(), 0u) << c.name;
        int inward = 0;
        const auto& idx = m->submeshes[0];
        // Comparing i + 2 with the size, instead of i with size - 2, avoids unsigned wrap-around
        // when the list has fewer than two entries.
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            Vec3 a = m->vertices[idx[i]].position, bb = m->vertices[idx[i + 1]].position, cc = m->vertices[idx[i + 2]].position;
            // With clockwise corners this product points towards the viewer. For example (0,0,0),
            // (0,0,1), (1,0,0) is clockwise seen from above, and the product is (0,1,0), straight
            // up.
            Vec3 n = glm::cross(bb - a, cc - a);
            if (glm::length(n) < 1e-7f) continue;  // the empty triangles at a sphere's poles
            // Compares the normal with the line from the shape's centre to the triangle's middle.
            // A negative product means the triangle looks back at the centre.
            if (glm::dot(n, (a + bb + cc) / 3.0f - c.center) < 0.0f) ++inward;
        }
        EXPECT_EQ(inward, 0) << c.name << " has triangles facing inwards";
    }
}

TEST(MeshBuilder, RibbonFacesUpAndRunsAlong) {
    MeshBuilder b;
    // Three pairs of edge points make two quads, so four triangles. The last argument is the
    // texture repeat per unit of length: 10 units at 0.5 end at v = 5, which is checked below.
    b.Ribbon({{-1, 0, 0}, {-1, 0, 5}, {-1, 0, 10}}, {{1, 0, 0}, {1, 0, 5}, {1, 0, 10}}, 0.5f);
    MeshPtr m = b.Build();
    EXPECT_EQ(m->TriangleCount(), 4u);
    for (const Vertex& v : m->vertices) EXPECT_GT(v.normal.y, 0.99f);
    float maxV = 0.0f;
    for (const Vertex& v : m->vertices) maxV = std::max(maxV, v.uv.y);
    EXPECT_FLOAT_EQ(maxV, 5.0f);
}

TEST(MeshBuilder, SubmeshesAndTransformsAndBounds) {
    MeshBuilder b;
    // The transform applies to what is added while it is pushed. The first box lands on x from 9
    // to 11 and the second, added after the pop, on -0.5 to 0.5, which gives the bounds below. Had
    // the pop not worked, the smallest x would be 9.
    b.PushTranslate(Vec3(10, 0, 0));
    b.Box(Vec3(0), Vec3(2));
    b.PopTransform();
    b.SetSubmesh(1);
    b.SetColor(Color(1, 0, 0, 1));
    b.Box(Vec3(0), Vec3(1));
    MeshPtr m = b.Build();
    ASSERT_EQ(m->SubMeshCount(), 2);
    EXPECT_EQ(m->submeshes[0].size(), m->submeshes[1].size());
    EXPECT_FLOAT_EQ(m->GetBounds().max.x, 11.0f);
    EXPECT_FLOAT_EQ(m->GetBounds().min.x, -0.5f);
    // Submeshes hold indices into one common vertex list, so a vertex of the second box is reached
    // through its submesh's first index.
    EXPECT_EQ(m->vertices[m->submeshes[1][0]].color, Color(1, 0, 0, 1));
}

TEST(MeshRenderer, OwnCopiesLeaveTheSharedMaterialAlone) {
    Scene scene;
    auto shared = Material::Create("Paint", Color(1.0f));
    MeshPtr mesh = Mesh::Create();
    // Both slots start with the same material, so the test can show that asking for a copy of slot
    // 1 leaves slot 0 alone.
    MeshRenderer& a = scene.CreateGameObject("A").AddComponent<MeshRenderer>(mesh, std::vector<MaterialPtr>{shared, shared});
    MeshRenderer& b = scene.CreateGameObject("B").AddComponent<MeshRenderer>(mesh, shared);
    // The first GetMaterial call for a slot makes its private copy and later calls return that
    // one. SharedMaterial reads a slot without making a copy.
    MaterialPtr own = a.GetMaterial(1);
    own->SetColor("_BaseColor", Color(0, 1, 0, 1));
    EXPECT_EQ(a.GetMaterial(1), own) << "a second call gives the same copy";
    EXPECT_EQ(shared->color, Color(1.0f));
    EXPECT_EQ(a.SharedMaterial(0), shared);
    EXPECT_EQ(b.SharedMaterial(0), shared);
    // Giving the slot a shared material again drops the copy.
    a.SetSharedMaterial(shared, 1);
    EXPECT_EQ(a.SharedMaterial(1), shared);
    // The test still holds `own`, so its memory cannot be reused and a different pointer really
    // means a new copy.
    EXPECT_NE(a.GetMaterial(1), own);
    // A slot past the end gives null instead of a new material.
    EXPECT_EQ(a.GetMaterial(5), nullptr);
}

TEST(Material, BaseMapSlotAndNamedProperties) {
    auto m = Material::Create();
    auto tex = Texture::Solid(Color(1.0f));
    m->SetTexture("_BaseMap", tex);
    EXPECT_EQ(m->BaseMap(), tex);
    EXPECT_EQ(m->GetTexture("_BaseMap"), tex);
    m->SetTexture("_Detail", tex);
    EXPECT_TRUE(m->HasTexture("_Detail"));
    // "_Color" sets the same `color` field that "_BaseColor" sets in the test above, so either
    // name works.
    m->SetColor("_Color", Color(0.5f));
    EXPECT_EQ(m->color, Color(0.5f));
    m->SetFloat("_Smoothness", 0.9f);
    EXPECT_FLOAT_EQ(m->smoothness, 0.9f);
    // A clone has its own colour but points to the same texture object, so repainting that texture
    // would show in both materials.
    auto copy = m->Clone();
    copy->color = Color(0.0f);
    EXPECT_EQ(m->color, Color(0.5f));
    EXPECT_EQ(copy->BaseMap(), tex);
}

TEST(RenderWorld, ListsWhatIsActiveAndEnabled) {
    Scene scene;
    GameObject& g = scene.CreateGameObject("Car");
    MeshRenderer& r = g.AddComponent<MeshRenderer>();
    RenderWorld& w = scene.System<RenderWorld>();
    ASSERT_EQ(w.Renderers().size(), 1u);
    // The object's active state and the component's enabled flag are tried one at a time, since
    // either alone must take the renderer off the list.
    g.SetActive(false);
    EXPECT_TRUE(w.Renderers().empty());
    g.SetActive(true);
    r.SetEnabled(false);
    EXPECT_TRUE(w.Renderers().empty());
    r.SetEnabled(true);
    scene.Destroy(g);
    // The list is checked only after a step, so nothing here relies on Destroy taking effect at
    // once.
    scene.Step(0.016f);
    EXPECT_TRUE(w.Renderers().empty());
}

TEST(Camera, ProjectsAndUnprojects) {
    Screen::SetSize(1600, 900);
    Scene scene;
    GameObject& g = scene.CreateGameObject("Cam");
    Camera& cam = g.AddComponent<Camera>();
    g.transform().SetPosition(Vec3(0, 5, -10));
    g.transform().LookAt(Vec3(0, 5, 0));
    // The point lies on the view axis, so it projects to the middle of 1600 x 900. The z of the
    // result is the distance ahead of the camera: from -10 to 10 is 20.
    Vec3 centre = cam.WorldToScreenPoint(Vec3(0, 5, 10));
    EXPECT_NEAR(centre.x, 800.0f, 0.5f);
    EXPECT_NEAR(centre.y, 450.0f, 0.5f);
    EXPECT_NEAR(centre.z, 20.0f, 1e-3f);
    // Right of the camera is right on screen, up is up (origin bottom left).
    EXPECT_GT(cam.WorldToScreenPoint(Vec3(3, 5, 10)).x, 800.0f);
    EXPECT_GT(cam.WorldToScreenPoint(Vec3(0, 8, 10)).y, 450.0f);
    Vec3 p(2.0f, 6.0f, 7.0f);
    Vec3 s = cam.WorldToScreenPoint(p);
    // Dropping z loses the depth, so the ray gives only a direction. Walking the point's true
    // distance along it must lead back to the point, which also needs `direction` to have unit
    // length.
    ScreenRay ray = cam.ScreenPointToRay(Vec2(s));
    Vec3 back = ray.origin + ray.direction * glm::length(p - ray.origin);
    EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-2f);
    EXPECT_EQ(Camera::Main(), &cam);
    Screen::SetSize(1920, 1080);
}

TEST(Camera, MainPrefersTheTaggedCamera) {
    Scene scene;
    Camera& a = scene.CreateGameObject("A").AddComponent<Camera>();
    // Neither being made first nor its depth of 5 lets this camera beat the tagged one. It becomes
    // the main camera once the tagged object is inactive.
    a.depth = 5.0f;
    GameObject& g = scene.CreateGameObject("B");
    g.SetTag("MainCamera");
    Camera& b = g.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &b);
    g.SetActive(false);
    EXPECT_EQ(Camera::Main(), &a);
}

TEST(DebugDraw, ReachesTheTargetOnlyWhileOn) {
    DebugLineBuffer lines;
    DebugDraw::SetTarget(&lines);
    DebugDraw::SetEnabled(false);
    DebugDraw::DrawRay(Vec3(0), Vec3(1, 0, 0), 2.0f, true);
    EXPECT_TRUE(lines.segments.empty());
    DebugDraw::SetEnabled(true);
    DebugDraw::DrawRay(Vec3(0), Vec3(1, 0, 0), 2.0f, true);
    DebugDraw::DrawRay(Vec3(0), Vec3(0, 0, 1), 3.0f, false);
    DebugDraw::DrawPolyline({Vec3(0), Vec3(1), Vec3(2)}, Color(1.0f), true);
    // Two rays and a closed polyline of three points, which has three sides, make five. The ray
    // drawn while switched off must not appear later.
    ASSERT_EQ(lines.segments.size(), 5u);
    EXPECT_EQ(lines.segments[0].color, DebugDraw::kHit);
    // A ray's end is its origin plus direction times length: (1,0,0) * 2.
    EXPECT_EQ(lines.segments[0].b, Vec3(2, 0, 0));
    EXPECT_EQ(lines.segments[1].color, DebugDraw::kMiss);
    DebugDraw::SetEnabled(false);
    // The target is a local object, so it has to be cleared before the test returns or DebugDraw
    // would keep a dangling pointer.
    DebugDraw::SetTarget(nullptr);
}

}  // namespace

namespace {

// The main camera shows what the live virtual camera sees, once the brain has run.
TEST(Camera, FollowsTheLiveVirtualCamera) {
    Scene scene;
    GameObject& camObj = scene.CreateGameObject("Main");
    camObj.SetTag("MainCamera");
    Camera& cam = camObj.AddComponent<Camera>();
    GameObject& vObj = scene.CreateGameObject("Chase");
    vObj.transform().SetPosition(Vec3(3, 4, 5));
    vObj.transform().SetEulerAngles(Vec3(10, 20, 0));
    VirtualCamera& v = vObj.AddComponent<VirtualCamera>();
    v.SetFieldOfView(35.0f);
    // The virtual camera's pose and field of view are set before this step, and nothing else moves
    // the main camera. The checks read what one step copied over.
    scene.Step(1.0f / 60.0f);
    EXPECT_NEAR(glm::length(cam.transform().Position() - Vec3(3, 4, 5)), 0.0f, 1e-4f);
    EXPECT_LT(AngleBetween(cam.transform().Rotation(), vObj.transform().Rotation()), 0.01f);
    EXPECT_FLOAT_EQ(cam.fieldOfView, 35.0f);
    // A camera told to stay put does.
    cam.followVirtualCameras = false;
    vObj.transform().SetPosition(Vec3(-8, 1, 0));
    scene.Step(1.0f / 60.0f);
    EXPECT_NEAR(glm::length(cam.transform().Position() - Vec3(3, 4, 5)), 0.0f, 1e-4f);
}

}  // namespace

namespace {

// Points go once round without repeating the first one at the end. The line counts as closed by
// default, which is why the straight road below has to say it is not.
RoadLine Circle(float radius, float width, int points) {
    RoadLine l;
    for (int i = 0; i < points; ++i) {
        float a = 2.0f * kPi * float(i) / float(points);
        l.centre.emplace_back(std::cos(a) * radius, 0.0f, std::sin(a) * radius);
        l.width.push_back(width);
    }
    return l;
}

TEST(RoadBuilder, FollowsTheLineAtItsWidth) {
    RoadLine line = Circle(40.0f, 12.0f, 64);
    MeshPtr road = BuildRoad(line);
    ASSERT_EQ(road->SubMeshCount(), int(kRoadSurfaceCount));
    ASSERT_FALSE(road->submeshes[kRoadAsphalt].empty());
    float inner = 1e9f, outer = 0.0f;
    // Goes through the asphalt's indices, not the whole vertex list, because the mesh also holds
    // vertices of other surfaces. Half the width of 12 to each side of radius 40 gives 34 and 46.
    for (uint32_t i : road->submeshes[kRoadAsphalt]) {
        const Vertex& v = road->vertices[i];
        float r = glm::length(Vec2(v.position.x, v.position.z));
        inner = std::min(inner, r);
        outer = std::max(outer, r);
        EXPECT_GT(v.normal.y, 0.99f);
    }
    EXPECT_NEAR(inner, 34.0f, 0.3f);
    EXPECT_NEAR(outer, 46.0f, 0.3f);
    EXPECT_EQ(RoadMaterials().size(), size_t(kRoadSurfaceCount));
}

TEST(RoadBuilder, KerbsOnlyWhereTheRoadBends) {
    RoadLine straight;
    for (int i = 0; i < 20; ++i) {
        straight.centre.emplace_back(0.0f, 0.0f, float(i) * 5.0f);
        straight.width.push_back(12.0f);
    }
    // A closed line would run from its last point back to its first, and that doubling back is a
    // bend.
    straight.closed = false;
    EXPECT_TRUE(BuildRoad(straight)->submeshes[kRoadKerbs].empty());
    // A 30 m radius turns about 19 degrees every 10 m: kerbs all round.
    EXPECT_FALSE(BuildRoad(Circle(30.0f, 12.0f, 64))->submeshes[kRoadKerbs].empty());
    // A 200 m radius sweeps gently: none.
    EXPECT_TRUE(BuildRoad(Circle(200.0f, 12.0f, 128))->submeshes[kRoadKerbs].empty());
    // Turn rates are in degrees per 10 m, with a sign, so the size is compared. An arc of 10 m at
    // radius 30 is 1/3 radian, about 19.1 degrees; at radius 200 it would be about 2.9.
    std::vector<float> turn = TurnRates(Circle(30.0f, 12.0f, 64).centre, true);
    EXPECT_NEAR(std::abs(turn[5]), 10.0f / 30.0f * kRad2Deg, 0.5f);
}

TEST(RoadBuilder, WallsAndSceneryHaveGeometry) {
    MeshPtr wall = BuildWall({Vec3(0, 0, 0), Vec3(0, 0, 12), Vec3(6, 0, 20)}, false);
    // Three points make two stretches of wall. Two plain boxes would have 24 triangles, so the
    // wall must have more detail than that.
    EXPECT_GT(wall->TriangleCount(), 24u);
    EXPECT_GT(wall->GetBounds().max.y, 0.85f);
    EXPECT_GT(TreeMesh()->TriangleCount(), 20u);
    EXPECT_GT(GrandstandMesh()->TriangleCount(), 20u);
    Scene scene;
    std::vector<Vec3> road = {Vec3(0.0f)};
    GameObject& trees = ScatterTrees(scene, Vec2(-50.0f), Vec2(50.0f), road, 20.0f, 30, 3);
    // The full 30 trees are expected although places within 20 of the road point are ruled out, so
    // a rejected place must not cost a tree.
    ASSERT_EQ(trees.Children().size(), 30u);
    for (GameObject* t : trees.Children()) EXPECT_GE(glm::length(t->transform().Position()), 20.0f);
}

}  // namespace

namespace {

TEST(VehicleModels, CarsWheelsAndFiguresAsTheGameUsesThem) {
    const MeshPtr& body = SingleSeaterBodyMesh();
    EXPECT_EQ(body, SingleSeaterBodyMesh()) << "made once and shared";
    EXPECT_NEAR(body->GetBounds().Size().z, 4.8f, 0.1f);
    // The body's texture coordinates stay within 0 to 1, with a little slack for rounding, so the
    // body never relies on the texture repeating.
    for (const Vertex& v : body->vertices) {
        EXPECT_GE(v.uv.x, -0.01f);
        EXPECT_LE(v.uv.x, 1.01f);
        EXPECT_GE(v.uv.y, -0.01f);
        EXPECT_LE(v.uv.y, 1.01f);
    }
    const MeshPtr& wheel = SingleSeaterWheelMesh();
    ASSERT_EQ(wheel->SubMeshCount(), 2) << "the tyre band is the second material";
    EXPECT_FALSE(wheel->submeshes[1].empty());
    EXPECT_NEAR(wheel->GetBounds().max.y, 0.34f, 0.01f);
    EXPECT_NEAR(CrewFigureMesh()->GetBounds().max.y, 1.83f, 0.05f);
    TexturePtr livery = LiveryTexture(Rgba(200, 20, 20), Rgba(255, 255, 255), 7);
    // This pixel has to show the first colour: 200 / 255 is about 0.78 in red and 20 / 255 about
    // 0.08 in green. The white second colour would fail the green check.
    EXPECT_GT(livery->GetPixel(5, 100).x, 0.7f);
    EXPECT_LT(livery->GetPixel(5, 100).y, 0.2f);
}

}  // namespace
