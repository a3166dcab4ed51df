/*
 * Casts single rays into small hand-built scenes and checks the answers against values worked out
 * by hand. Tests on the fixture each start with an empty scene, because gtest builds a new fixture
 * object per test. They place colliders with the fixture's helpers, mostly on the +Z axis, and
 * then either cast a ray themselves or ask for the name of what a ray from the origin meets.
 * Several cases change the scene between casts, so the order of their steps matters. The layer
 * name test needs no scene but changes names held statically, so it resets them before and after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Absolute tolerance, for distances and for the length of the difference of two vectors. Answers
// that must be exact, such as distance zero for a start inside, use EXPECT_EQ instead.
constexpr float kEps = 1e-4f;

class RaycastTest : public ::testing::Test {
protected:
    Scene scene;

    // Size is the full extent, so a unit box at z = 5 has its near face at 4.5. The collider is
    // returned so that a test can compare it with a hit or change it later.
    BoxCollider& Box(const char* name, Vec3 pos, Vec3 size = Vec3(1.0f), int layer = 0) {
        auto& g = scene.CreateGameObject(name);
        g.transform().SetPosition(pos);
        g.SetLayer(layer);
        auto& b = g.AddComponent<BoxCollider>();
        b.SetSize(size);
        return b;
    }
    SphereCollider& Ball(const char* name, Vec3 pos, float radius, int layer = 0) {
        auto& g = scene.CreateGameObject(name);
        g.transform().SetPosition(pos);
        g.SetLayer(layer);
        return g.AddComponent<SphereCollider>(radius);
    }
    // The name of the object hit along +Z from the origin, or "" when nothing is.
    std::string HitAlongZ(float maxDistance = 100.0f, LayerMask mask = LayerMask::Everything(),
                          const RaycastOptions& options = {}) {
        // A miss gives the empty string, so every object placed for this helper needs a name that
        // isn't empty.
        RaycastHit hit;
        if (!Physics::Raycast(Vec3(0.0f), Vec3(0, 0, 1), maxDistance, mask, hit, options)) return "";
        return hit.collider->gameObject().Name();
    }
};

}  // namespace

TEST_F(RaycastTest, ReturnsTheNearestOfSeveralHitsWithItsPointNormalAndDistance) {
    // Joined in an order that is not the order of distance.
    Box("far", Vec3(0, 0, 20));
    // The nearest joins second of three, so keeping either the first or the last hit found would
    // fail. Its near face is at 5 - 2/2 = 4, while the ball starts at 10 - 1 = 9 and the far box
    // at 19.5.
    auto& nearBox = Box("near", Vec3(0, 0, 5), Vec3(2.0f));
    Ball("middle", Vec3(0, 0, 10), 1.0f);

    RaycastHit hit;
    // The direction has length 3 on purpose: distance must come back in world units (4), not in
    // multiples of the direction (4/3).
    ASSERT_TRUE(Physics::Raycast(Vec3(0.0f), Vec3(0, 0, 3), 100.0f, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.collider, &nearBox);
    EXPECT_NEAR(hit.distance, 4.0f, kEps);
    EXPECT_NEAR(glm::length(hit.point - Vec3(0, 0, 4)), 0.0f, kEps);
    EXPECT_NEAR(glm::length(hit.normal - Vec3(0, 0, -1)), 0.0f, kEps);
}

TEST_F(RaycastTest, MaskLeavesOutLayersNotInIt) {
    Box("car", Vec3(0, 0, 5), Vec3(1.0f), 3);
    // Stands behind the car, so a mask without layer 3 must let the ray pass through the car and
    // not just reject the nearest hit.
    Box("barrier", Vec3(0, 0, 9), Vec3(1.0f), 5);

    EXPECT_EQ(HitAlongZ(100, LayerMask::Everything()), "car");
    EXPECT_EQ(HitAlongZ(100, LayerMask::Of({5})), "barrier");
    EXPECT_EQ(HitAlongZ(100, LayerMask::Of({3, 5})), "car");
    EXPECT_EQ(HitAlongZ(100, LayerMask::Of({4})), "");
    EXPECT_EQ(HitAlongZ(100, LayerMask::Nothing()), "");
}

TEST_F(RaycastTest, ARayStartingInsideABoxHitsItAtDistanceZero) {
    // Spans z from 0.2 - 2 = -1.8 to 2.2, so the origin lies inside. With no face crossed on
    // entry, the hit point is the origin itself and the normal is the ray's direction reversed.
    auto& inside = Box("overlapped car", Vec3(0, 0, 0.2f), Vec3(2, 1, 4));
    Box("ahead", Vec3(0, 0, 6));

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0.0f), Vec3(0, 0, 1), 10.0f, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.collider, &inside);
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(hit.point, Vec3(0.0f));
    EXPECT_EQ(hit.normal, Vec3(0, 0, -1));

    // Inside a sphere too, even with no range at all.
    auto& ball = Ball("ball", Vec3(30, 0, 0), 2.0f);
    // The start is 0.5 from the centre of a ball of radius 2. A range of zero is valid, unlike a
    // negative one.
    ASSERT_TRUE(Physics::Raycast(Vec3(30.5f, 0, 0), Vec3(1, 0, 0), 0.0f, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.collider, &ball);
    EXPECT_EQ(hit.distance, 0.0f);
}

TEST_F(RaycastTest, ACasterSkipsItsOwnCollidersWhenItSaysSo) {
    auto& car = Box("car", Vec3(0.0f), Vec3(2, 1, 4));
    auto& body = scene.CreateGameObject("body", &car.gameObject());
    body.AddComponent<SphereCollider>(1.0f);
    Box("other", Vec3(0, 0, 8));

    // The ray starts inside both the box and the child's sphere, a tie at distance zero that goes
    // to the box because it joined first.
    EXPECT_EQ(HitAlongZ(), "car");
    RaycastOptions own;
    // Ignoring an object must cover its children too: if only the car's own box were skipped, the
    // answer would be "body".
    own.ignore = &car.gameObject();
    EXPECT_EQ(HitAlongZ(100, LayerMask::Everything(), own), "other");
}

TEST_F(RaycastTest, TriggersAreOnlyHitWhenAskedFor) {
    Box("pit entry", Vec3(0, 0, 3)).SetIsTrigger(true);
    Box("wall", Vec3(0, 0, 10));

    EXPECT_EQ(HitAlongZ(), "wall");
    RaycastOptions withTriggers;
    withTriggers.triggers = QueryTriggers::Collide;
    EXPECT_EQ(HitAlongZ(100, LayerMask::Everything(), withTriggers), "pit entry");
}

TEST_F(RaycastTest, MaximumDistanceBoundsTheHit) {
    Box("box", Vec3(0, 0, 5.5f));  // near face at 5
    EXPECT_EQ(HitAlongZ(4.99f), "");
    // The limit is inclusive: a face at exactly the maximum distance still counts.
    EXPECT_EQ(HitAlongZ(5.0f), "box");
    EXPECT_EQ(HitAlongZ(std::numeric_limits<float>::infinity()), "box");
}

TEST_F(RaycastTest, DegenerateRaysHitNothing) {
    // The near face is at z = -2, so a proper ray from z = -5 along +Z would hit at distance 3.
    // The first three casts therefore fail only through their zero direction, negative range or
    // NaN range; the last is a valid ray pointing away from the box.
    Box("box", Vec3(0.0f), Vec3(4.0f));
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, -5), Vec3(0.0f), 10.0f, LayerMask::Everything(), hit));
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, -5), Vec3(0, 0, 1), -1.0f, LayerMask::Everything(), hit));
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, -5), Vec3(0, 0, 1), std::nanf(""), LayerMask::Everything(), hit));
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, -5), Vec3(0, 0, -1), 10.0f, LayerMask::Everything(), hit));
}

// An object lost at a NaN place (a bad pose) has a volume at no place: no ray meets it, and it
// hides nothing behind it. Nor does a ray from a NaN place meet anything.
TEST_F(RaycastTest, NothingMeetsAColliderOrARayAtANaNPlace) {
    const Vec3 nowhere(std::nanf(""));
    auto& box = Box("lost box", nowhere);
    auto& ball = Ball("lost ball", nowhere, 1.0f);
    Box("wall", Vec3(0, 0, 5));  // joined after them, so it would lose a tie at any distance

    EXPECT_EQ(HitAlongZ(), "wall");
    // Asks each collider directly, so the refusal must come from the shape's own test and not
    // merely from the world passing it over.
    for (const Collider* lost : {static_cast<const Collider*>(&box), static_cast<const Collider*>(&ball)}) {
        RayContact contact;
        EXPECT_FALSE(lost->Raycast(Vec3(0.0f), Vec3(0, 0, 1), 100.0f, contact)) << lost->gameObject().Name();
    }
    // The second origin is NaN only in y, across the ray's direction: one bad component is enough
    // to miss the wall.
    const Vec3 origins[] = {nowhere, Vec3(0, std::nanf(""), 0)};
    for (const Vec3& origin : origins) {
        RaycastHit hit;
        EXPECT_FALSE(Physics::Raycast(origin, Vec3(0, 0, 1), 100.0f, LayerMask::Everything(), hit));
    }
}

TEST_F(RaycastTest, EquallyNearCollidersResolveToTheFirstThatJoined) {
    auto& first = Box("first", Vec3(0, 0, 5));
    Box("second", Vec3(0, 0, 5));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0.0f), Vec3(0, 0, 1), 10.0f, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.collider, &first);
}

// Each face of a box turned 90 degrees about Y and scaled by its parent: the ray from outside along
// each world axis must come back with that face's distance and outward normal.
TEST_F(RaycastTest, TurnedAndScaledBoxesGiveTheNormalOfTheFaceHit) {
    auto& parent = scene.CreateGameObject("parent");
    parent.transform().SetLocalScale(Vec3(2.0f));
    parent.transform().SetPosition(Vec3(10, 0, 0));
    auto& child = scene.CreateGameObject("box", &parent);
    child.transform().SetLocalRotation(AngleAxis(90.0f, Vec3(0, 1, 0)));
    // Local size (1, 2, 3) turned: world extents x 3*2=6, y 2*2=4, z 1*2=2; half (3, 2, 1).
    child.AddComponent<BoxCollider>(Vec3(1, 2, 3));

    struct Case {
        Vec3 origin, dir;
        float distance;
        Vec3 normal;
    };
    // The distance is the gap to the centre less the half extent on that axis: 10 - 3 = 7 along x,
    // 10 - 2 = 8 along y, 10 - 1 = 9 along z. All three differ, so mixed-up axes would show.
    const Case cases[] = {
        {Vec3(0, 0, 0), Vec3(1, 0, 0), 7.0f, Vec3(-1, 0, 0)},
        {Vec3(20, 0, 0), Vec3(-1, 0, 0), 7.0f, Vec3(1, 0, 0)},
        {Vec3(10, 10, 0), Vec3(0, -1, 0), 8.0f, Vec3(0, 1, 0)},
        {Vec3(10, -10, 0), Vec3(0, 1, 0), 8.0f, Vec3(0, -1, 0)},
        {Vec3(10, 0, 10), Vec3(0, 0, -1), 9.0f, Vec3(0, 0, 1)},
        {Vec3(10, 0, -10), Vec3(0, 0, 1), 9.0f, Vec3(0, 0, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dir " << c.dir.x << "," << c.dir.y << "," << c.dir.z);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.dir, 100.0f, LayerMask::Everything(), hit));
        EXPECT_NEAR(hit.distance, c.distance, kEps);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, kEps);
    }
    // Beside the turned box, where the unturned one would have been hit (its z half extent is 3).
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, 2), Vec3(1, 0, 0), 100.0f));
}

TEST_F(RaycastTest, ASphereIsHitOnItsSurfaceWithARadialNormal) {
    Ball("ball", Vec3(0, 0, 10), 2.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(1, 0, 0), Vec3(0, 0, 1), 100.0f, LayerMask::Everything(), hit));
    // The ray passes 1 from the centre of a sphere of radius 2, so it enters sqrt(4 - 1) = 1.732
    // before the centre's depth, at about 8.268. The offset from centre to hit point, (1, 0,
    // -1.732), gives the normal.
    float expected = 10.0f - std::sqrt(3.0f);
    EXPECT_NEAR(hit.distance, expected, kEps);
    EXPECT_NEAR(glm::length(hit.normal - glm::normalize(Vec3(1, 0, -std::sqrt(3.0f)))), 0.0f, kEps);
    EXPECT_FALSE(Physics::Raycast(Vec3(2.01f, 0, 0), Vec3(0, 0, 1), 100.0f));
}

// The world caches volumes; every kind of change must still be seen by the very next query.
TEST_F(RaycastTest, MovesAndShapeChangesAreSeenAtOnce) {
    auto& root = scene.CreateGameObject("root");
    auto& g = scene.CreateGameObject("box", &root);
    g.transform().SetLocalPosition(Vec3(0, 0, 5));
    auto& box = g.AddComponent<BoxCollider>();
    EXPECT_EQ(HitAlongZ(), "box");

    // Each change is followed by a cast before the next one, so the world has had a chance to
    // cache the volume that the next change makes stale.
    g.transform().SetLocalPosition(Vec3(3, 0, 5));  // the object itself
    EXPECT_EQ(HitAlongZ(), "");
    root.transform().SetPosition(Vec3(-3, 0, 0));  // a parent
    EXPECT_EQ(HitAlongZ(), "box");
    box.SetCenter(Vec3(5, 0, 0));  // the collider's own fields
    EXPECT_EQ(HitAlongZ(), "");
    // The centre is now at x = 5, so a width of 11 reaches from -0.5 to 10.5 and covers the ray at
    // x = 0 again.
    box.SetSize(Vec3(11, 1, 1));
    EXPECT_EQ(HitAlongZ(), "box");

    auto& other = scene.CreateGameObject("other root");
    other.transform().SetPosition(Vec3(100, 0, 0));
    g.SetParent(&other, false);  // re-parenting with the local pose kept
    EXPECT_EQ(HitAlongZ(), "");
}

TEST_F(RaycastTest, OnlyActiveEnabledLiveCollidersAreHit) {
    auto& box = Box("box", Vec3(0, 0, 5));
    box.SetEnabled(false);
    EXPECT_EQ(HitAlongZ(), "");
    box.SetEnabled(true);
    EXPECT_EQ(HitAlongZ(), "box");
    box.gameObject().SetActive(false);
    EXPECT_EQ(HitAlongZ(), "");
    box.gameObject().SetActive(true);
    EXPECT_EQ(HitAlongZ(), "box");
    scene.Destroy(box.gameObject());
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(HitAlongZ(), "");
    // The destroyed collider must have left the world's count as well, not just be passed over by
    // casts.
    EXPECT_EQ(scene.System<PhysicsWorld>().ColliderCount(), 0u);
}

TEST(LayerNames, NameLayersOnceAndBuildMasksFromThem) {
    Layers::ResetNames();
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_TRUE(Layers::SetName(8, "Car"));
    EXPECT_TRUE(Layers::SetName(9, "Barrier"));
    EXPECT_EQ(LayerMask::Named({"Car", "Barrier"}), LayerMask::Of({8, 9}));
    // An unknown name adds no layer to the mask.
    EXPECT_EQ(LayerMask::Named({"Nope"}), LayerMask::Nothing());
    EXPECT_FALSE(Layers::SetName(10, "Car"));  // taken
    EXPECT_FALSE(Layers::SetName(0, "Ground"));
    EXPECT_FALSE(Layers::SetName(32, "Far"));
    EXPECT_EQ(Layers::LayerToName(9), "Barrier");
    // Even the full mask must refuse a number beyond the layers. Shifting a 32-bit value by 40 is
    // undefined in C++ and may wrap round to bit 8, so the range matters here.
    EXPECT_FALSE(LayerMask::Everything().Contains(40));
    Layers::ResetNames();
}
