// The grid of still colliders must never change a ray's answer: every case here casts the same ray
// in a world whose colliders sit in the grid and in a twin whose colliders are all tested one by
// one, and wants the same hit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr float kCell = 4.0f;
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Ray {
    const char* name;
    Vec3 origin, dir;
    float range;
};

// One world: with a grid of 4-unit cells, or with every collider tested one by one.
struct World {
    Scene scene;
    PhysicsWorld& physics;
    explicit World(bool grid) : physics(PhysicsWorld::Of(scene)) {
        if (grid) {
            physics.SetLooseColliderLimit(0);
            physics.SetGridCellSize(kCell);
        } else {
            physics.SetLooseColliderLimit(std::numeric_limits<size_t>::max());
        }
    }
    Collider& Box(const std::string& name, Vec3 pos, Vec3 size, float yaw = 0.0f) {
        auto& g = scene.CreateGameObject(name);
        g.transform().SetPosition(pos);
        g.transform().SetRotation(AngleAxis(yaw, Vec3(0, 1, 0)));
        return g.AddComponent<BoxCollider>(size);
    }
    Collider& Ball(const std::string& name, Vec3 pos, float radius) {
        auto& g = scene.CreateGameObject(name);
        g.transform().SetPosition(pos);
        return g.AddComponent<SphereCollider>(radius);
    }
    // "name@distance", or "" for no hit.
    std::string Cast(const Ray& r, const RaycastOptions& options = {}) {
        RaycastHit hit;
        if (!physics.Raycast(r.origin, glm::normalize(r.dir), r.range, LayerMask::Everything(), hit, options))
            return "";
        return hit.collider->gameObject().Name() + "@" + std::to_string(hit.distance);
    }
};

// Both worlds built by the same steps.
struct Twins {
    World grid{true};
    World plain{false};
    template <class F>
    void Build(F&& f) {
        f(grid);
        f(plain);
    }
    void ExpectSame(const Ray* rays, size_t count, const RaycastOptions& options = {}) {
        for (size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(rays[i].name);
            EXPECT_EQ(grid.Cast(rays[i], options), plain.Cast(rays[i], options));
        }
    }
};

// A walled strip along x, like a stretch of track: barrier boxes of several sizes (some longer than
// a cell, some turned), a sphere, a trigger, and boxes whose faces lie exactly on cell boundaries.
void Strip(World& w) {
    for (int i = 0; i < 24; ++i) {
        float x = float(i) * 5.0f - 40.0f;
        w.Box("wall+" + std::to_string(i), Vec3(x, 0.5f, 6.0f), Vec3(4.5f, 1.0f, 1.0f), float(i % 3) * 20.0f);
        w.Box("wall-" + std::to_string(i), Vec3(x, 0.5f, -6.0f), Vec3(4.5f, 1.0f, 1.0f));
    }
    w.Box("long", Vec3(0.0f, 0.5f, 2.0f), Vec3(30.0f, 1.0f, 0.5f));  // across several cells
    w.Ball("ball", Vec3(10.0f, 0.5f, -2.0f), 1.5f);
    w.Box("gate", Vec3(-20.0f, 0.5f, 0.0f), Vec3(0.2f, 3.0f, 12.0f)).SetIsTrigger(true);
    // Faces on the boundaries x = 24 and x = 28, z = 8 and z = 12.
    w.Box("aligned", Vec3(26.0f, 0.5f, 10.0f), Vec3(4.0f, 1.0f, 4.0f));
    w.Box("twin A", Vec3(-30.0f, 0.5f, -2.0f), Vec3(1.0f));
    w.Box("twin B", Vec3(-30.0f, 0.5f, -2.0f), Vec3(1.0f));  // the same place: a tie
}

const Ray kStripRays[] = {
    {"along the middle", Vec3(-45, 0.5f, 0), Vec3(1, 0, 0), 100.0f},
    {"into the long box", Vec3(0, 0.5f, -1), Vec3(0, 0, 1), 10.0f},
    {"diagonal across cells", Vec3(-39, 0.5f, -5), Vec3(1, 0, 0.9f), 50.0f},
    {"shallow diagonal, far", Vec3(-45, 0.5f, -5.2f), Vec3(1, 0, 0.05f), 200.0f},
    {"infinite range", Vec3(-100, 0.5f, 1.0f), Vec3(1, 0, 0.01f), kInf},
    {"from outside the cells", Vec3(-500, 0.5f, 6.0f), Vec3(1, 0, 0), kInf},
    {"beside the cells", Vec3(-500, 50.0f, 0.0f), Vec3(1, 0, 0), kInf},
    {"down onto a wall", Vec3(5, 20, 6), Vec3(0, -1, 0), 30.0f},
    {"short, inside a cell", Vec3(1, 0.5f, 4.2f), Vec3(0, 0, 1), 0.5f},
    {"starting inside a wall", Vec3(0, 0.5f, 6.0f), Vec3(1, 0, 0), 10.0f},
    {"along x = 24, a cell boundary", Vec3(24, 0.5f, -3), Vec3(0, 0, 1), 40.0f},
    {"along z = 8, a cell boundary", Vec3(10, 0.5f, 8), Vec3(1, 0, 0), 40.0f},
    {"along z = 12, a cell boundary", Vec3(40, 0.5f, 12), Vec3(-1, 0, 0), 40.0f},
    {"through a cell corner", Vec3(20, 0.5f, 4), Vec3(1, 0, 1), 20.0f},
    {"at the tie", Vec3(-30, 0.5f, -10), Vec3(0, 0, 1), 20.0f},
    {"at the tie, backwards", Vec3(-30, 0.5f, 10), Vec3(0, 0, -1), 20.0f},
    {"missing everything", Vec3(0, 30, 0), Vec3(0, 1, 0), kInf},
};

GameObject& Named(World& w, const char* name) {
    GameObject* g = w.scene.Find(name);
    if (!g) ADD_FAILURE() << "no " << name;
    return *g;
}

}  // namespace

TEST(PhysicsGrid, AnswersAsTestingEveryColliderDoes) {
    Twins t;
    t.Build(Strip);
    t.ExpectSame(kStripRays, std::size(kStripRays));
    EXPECT_GT(t.grid.physics.GridColliderCount(), 0u);
    EXPECT_EQ(t.grid.physics.GridCellSize(), kCell);
    EXPECT_EQ(t.plain.physics.GridColliderCount(), 0u);

    RaycastOptions triggers;
    triggers.triggers = QueryTriggers::Collide;
    t.ExpectSame(kStripRays, std::size(kStripRays), triggers);
}

// The grid is built at the first cast; every change after that must be seen by the next one.
TEST(PhysicsGrid, SeesCollidersThatChangeAfterItWasBuilt) {
    Twins t;
    t.Build(Strip);
    t.ExpectSame(kStripRays, std::size(kStripRays));  // builds the grid
    const size_t built = t.grid.physics.GridColliderCount();

    struct Step {
        const char* name;
        void (*change)(World&);
    };
    const Step steps[] = {
        {"a wall moved into the middle",
         [](World& w) { Named(w, "wall+3").transform().SetPosition(Vec3(-24, 0.5f, 0)); }},
        {"the long box turned across the strip",
         [](World& w) { Named(w, "long").transform().SetRotation(AngleAxis(90.0f, Vec3(0, 1, 0))); }},
        {"a wall disabled", [](World& w) { Named(w, "wall+5").GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"the first of the tie disabled",
         [](World& w) { Named(w, "twin A").GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"... and enabled again, now the later to join",
         [](World& w) { Named(w, "twin A").GetComponent<BoxCollider>()->SetEnabled(true); }},
        {"a wall grown", [](World& w) { Named(w, "wall-8").GetComponent<BoxCollider>()->SetSize(Vec3(4, 1, 12)); }},
        {"the trigger made solid",
         [](World& w) { Named(w, "gate").GetComponent<BoxCollider>()->SetIsTrigger(false); }},
        {"a wall destroyed", [](World& w) {
             w.scene.Destroy(Named(w, "wall+1"));
             w.scene.Step(1.0f / 60.0f);
         }},
        {"a new box", [](World& w) { w.Box("new", Vec3(30, 0.5f, 0), Vec3(1, 1, 8)); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change(t.grid);
        s.change(t.plain);
        t.ExpectSame(kStripRays, std::size(kStripRays));
    }
    EXPECT_GT(t.grid.physics.GridColliderCount(), 0u);
    EXPECT_LE(t.grid.physics.GridColliderCount(), built + 1);
}

// A parent of still colliders moved, and a still collider re-parented under a moving object, with
// the old parent destroyed afterwards.
TEST(PhysicsGrid, SeesMovesOfTheObjectsAboveStillColliders) {
    Twins t;
    GameObject* tracks[2];
    GameObject* holders[2];
    int n = 0;
    t.Build([&](World& w) {
        auto& track = w.scene.CreateGameObject("track");
        auto& holder = w.scene.CreateGameObject("holder");
        for (int i = 0; i < 10; ++i) {
            auto& g = w.scene.CreateGameObject("post" + std::to_string(i), i < 5 ? &track : &holder);
            g.transform().SetLocalPosition(Vec3(float(i) * 3.0f, 0, 0));
            g.AddComponent<BoxCollider>(Vec3(1.0f));
        }
        tracks[n] = &track;
        holders[n++] = &holder;
    });
    const Ray rays[] = {
        {"along the posts", Vec3(-5, 0, 0), Vec3(1, 0, 0), 100.0f},
        {"across post 2", Vec3(6, 0, -5), Vec3(0, 0, 1), 10.0f},
        {"across post 2, moved", Vec3(6, 0, 5), Vec3(0, 0, 1), 10.0f},
        {"across post 7", Vec3(21, 0, -5), Vec3(0, 0, 1), 10.0f},
    };
    t.ExpectSame(rays, std::size(rays));
    for (int k = 0; k < 2; ++k) tracks[k]->transform().SetPosition(Vec3(0, 0, 10));
    t.ExpectSame(rays, std::size(rays));
    // Post 7 taken from under its holder, then the holder destroyed.
    for (int k = 0; k < 2; ++k) {
        holders[k]->transform().GetChild(2)->SetParent(nullptr);
        t.ExpectSame(rays, std::size(rays));
    }
    for (int k = 0; k < 2; ++k) {
        World& w = k == 0 ? t.grid : t.plain;
        w.scene.Destroy(*holders[k]);
        w.scene.Step(1.0f / 60.0f);
    }
    t.ExpectSame(rays, std::size(rays));
    EXPECT_EQ(t.grid.physics.ColliderCount(), 6u);
}

// A collider that moved leaves the grid; once it has kept still for a while it goes back in, where
// it is now.
TEST(PhysicsGrid, AColliderThatStopsMovingGoesBackIntoTheGrid) {
    World w(true);
    for (int i = 0; i < 8; ++i) w.Box("post" + std::to_string(i), Vec3(float(i) * 3.0f, 0, 0), Vec3(1.0f));
    auto& car = w.Box("car", Vec3(12, 0, 1), Vec3(1.0f));
    const Ray behind{"from behind the posts", Vec3(12, 0, 10), Vec3(0, 0, -1), 100.0f};
    EXPECT_EQ(w.Cast(behind), "car@" + std::to_string(8.5f));
    EXPECT_EQ(w.physics.GridColliderCount(), 9u);

    float z = 1.0f;
    for (int frame = 0; frame < 10; ++frame) {
        z += 0.25f;
        car.transform().SetPosition(Vec3(12, 0, z));
        w.physics.CheckTriggers();
        EXPECT_EQ(w.Cast(behind), "car@" + std::to_string(10.0f - (z + 0.5f))) << frame;
        EXPECT_EQ(w.physics.GridColliderCount(), 8u);
    }
    for (int frame = 0; frame < 60; ++frame) w.physics.CheckTriggers();
    EXPECT_EQ(w.Cast(behind), "car@" + std::to_string(10.0f - (z + 0.5f)));
    EXPECT_EQ(w.physics.GridColliderCount(), 9u);
    // Still seen where it goes next.
    car.transform().SetPosition(Vec3(3, 0, 5));
    EXPECT_EQ(w.Cast(behind), "post4@" + std::to_string(9.5f));
    EXPECT_EQ(w.Cast({"at post 1", Vec3(3, 0, 10), Vec3(0, 0, -1), 100.0f}), "car@" + std::to_string(4.5f));
}

// The still colliders' transforms are watched, so that a cast after a car's move need not read them
// all; a move of any of them, or of an object above them, must still be seen by the very next cast,
// however the moves and the casts interleave with the car's.
TEST(PhysicsGrid, SeesAStillColliderMoveRightAfterACarMoved) {
    Twins t;
    t.Build([](World& w) {
        auto& world = w.scene.CreateGameObject("world");
        auto& track = w.scene.CreateGameObject("track", &world);
        for (int i = 0; i < 10; ++i) {
            auto& g = w.scene.CreateGameObject("post" + std::to_string(i), &track);
            g.transform().SetLocalPosition(Vec3(float(i) * 3.0f, 0, 0));
            g.AddComponent<BoxCollider>(Vec3(1.0f));
        }
        w.scene.CreateGameObject("holder");
        w.Box("car", Vec3(-10, 0, 5), Vec3(1.0f));
    });
    // Along the posts, along the car's way, and across each post (whatever step moved it).
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) names.push_back("across post " + std::to_string(i));
    std::vector<Ray> rays = {{"along the posts", Vec3(-5, 0, 0), Vec3(1, 0, 0), 100.0f},
                             {"across the car's way", Vec3(-5, 0, 5), Vec3(-1, 0, 0), 100.0f}};
    for (int i = 0; i < 10; ++i)
        rays.push_back({names[size_t(i)].c_str(), Vec3(float(i) * 3.0f, 0, -8), Vec3(0, 0, 1), 16.0f});
    // A world in another scene with a still post in a grid of its own and one that moves: its casts
    // start a watch of their own, which ends the grid twin's.
    World other(true);
    other.Box("anchor", Vec3(-100, 0, 0), Vec3(1.0f));
    other.Box("post", Vec3(0, 0, 10), Vec3(1.0f));
    struct Step {
        const char* name;
        void (*change)(World&);
        bool otherCastsFirst;
    };
    const Step steps[] = {
        {"the posts' parent moved",
         [](World& w) { Named(w, "world/track").transform().SetPosition(Vec3(0, 0, 2)); }, false},
        {"the parent above it moved",
         [](World& w) { Named(w, "world").transform().SetPosition(Vec3(0, 0, -1)); }, false},
        {"a post moved",
         [](World& w) { Named(w, "world/track/post2").transform().SetLocalPosition(Vec3(6, 0, 7)); }, false},
        {"a post scaled",
         [](World& w) { Named(w, "world/track/post7").transform().SetLocalScale(Vec3(4.0f)); }, false},
        {"a post moved to a new holder",
         [](World& w) {
             Named(w, "world/track/post3").transform().SetParent(&Named(w, "holder").transform());
         },
         false},
        {"... and the holder moved",
         [](World& w) { Named(w, "holder").transform().SetPosition(Vec3(0, 0, -3)); }, false},
        {"the posts' parent moved after another world's cast",
         [](World& w) { Named(w, "world/track").transform().SetPosition(Vec3(0, 0, -3)); }, true},
        {"a post moved after another world's cast",
         [](World& w) { Named(w, "world/track/post5").transform().SetLocalPosition(Vec3(15, 0, 3)); }, true},
        {"nothing but the car", [](World&) {}, true},
    };
    float carX = -10.0f;
    auto drive = [&] {
        carX += 0.01f;
        for (World* w : {&t.grid, &t.plain}) Named(*w, "car").transform().SetPosition(Vec3(carX, 0, 5));
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Frames of driving, long enough for the posts moved by the step before to count as still
        // again and go back into the grid at the next cast; then casts after moves of the car alone.
        for (int frame = 0; frame < 40; ++frame) {
            drive();
            t.grid.physics.CheckTriggers();
        }
        for (int frame = 0; frame < 3; ++frame) {
            drive();
            t.ExpectSame(rays.data(), rays.size());
        }
        EXPECT_EQ(t.grid.physics.GridColliderCount(), 10u);
        if (s.otherCastsFirst) {
            other.scene.Find("post")->transform().SetPosition(Vec3(carX, 0, 10));
            EXPECT_EQ(other.Cast({"at the other post", Vec3(carX, 0, 5), Vec3(0, 0, 1), 10.0f}),
                      "post@4.500000");
            EXPECT_GT(other.physics.GridColliderCount(), 0u);
        }
        s.change(t.grid);
        s.change(t.plain);
        t.ExpectSame(rays.data(), rays.size());
    }
}
