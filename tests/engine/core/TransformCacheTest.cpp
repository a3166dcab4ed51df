/*
 * Checks that the world pose a Transform reports stays right when it, or an object above it,
 * changes after being read. The expected pose is rebuilt from the local poses up the parent chain,
 * so it does not depend on anything Transform may have stored. The tests share one pattern on a
 * three-level chain: read a pose, change one link, then compare again. The first read matters,
 * because without it there would be no earlier result to go stale.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// The world pose worked out from the local poses alone, one level at a time from the object up.
Vec3 WorldPoint(const Transform& t, Vec3 p) {
    // Starts at t itself, so p is a point in t's own space. Each level scales, then rotates, then
    // translates, and hands the result to the parent.
    for (const Transform* at = &t; at; at = at->Parent())
        p = at->LocalRotation() * (at->LocalScale() * p) + at->LocalPosition();
    return p;
}
Vec3 WorldPosition(const Transform& t) {
    const Transform* p = t.Parent();
    // Starts from the parent, since an object's own scale and rotation do not move its origin.
    return p ? WorldPoint(*p, t.LocalPosition()) : t.LocalPosition();
}
Quat WorldRotation(const Transform& t) {
    const Transform* p = t.Parent();
    // Ancestors multiply from the left, and scale takes no part.
    return p ? WorldRotation(*p) * t.LocalRotation() : t.LocalRotation();
}

void ExpectPose(const Transform& t) {
    const Vec3 pos = WorldPosition(t);
    const Quat rot = WorldRotation(t);
    const Vec3 gotPos = t.Position();
    const Quat gotRot = t.Rotation();
    // Exact comparison, with no tolerance: the helpers above must round just as Transform does, so
    // regrouping their arithmetic can fail these checks.
    EXPECT_EQ(gotPos.x, pos.x);
    EXPECT_EQ(gotPos.y, pos.y);
    EXPECT_EQ(gotPos.z, pos.z);
    EXPECT_EQ(gotRot.w, rot.w);
    EXPECT_EQ(gotRot.x, rot.x);
    EXPECT_EQ(gotRot.y, rot.y);
    EXPECT_EQ(gotRot.z, rot.z);
}

// Members initialize in declaration order: the scene must come first, and each parent before the
// child that takes its address.
struct Chain {
    Scene scene;
    GameObject& root = scene.CreateGameObject("car");
    GameObject& body = scene.CreateGameObject("body", &root);
    GameObject& ray = scene.CreateGameObject("ray", &body);
    Chain() {
        root.transform().SetLocalPosition(Vec3(10.0f, 0.5f, -3.0f));
        root.transform().SetLocalRotation(AngleAxis(30.0f, Vec3(0, 1, 0)));
        body.transform().SetLocalPosition(Vec3(0.0f, 0.3f, 0.1f));
        // An uneven scale makes the order of operations show: the ray's local (0.4, 0.2, 1.7)
        // becomes (0.6, 0.2, 3.4) before the body's rotation is applied.
        body.transform().SetLocalScale(Vec3(1.5f, 1.0f, 2.0f));
        body.transform().SetLocalRotation(AngleAxis(-12.0f, Vec3(1, 0, 0)));
        ray.transform().SetLocalPosition(Vec3(0.4f, 0.2f, 1.7f));
        ray.transform().SetLocalRotation(AngleAxis(20.0f, Vec3(0, 1, 0)));
    }
};

TEST(TransformCacheTest, ChildFollowsItsParentAfterBeingRead) {
    Chain c;
    ExpectPose(c.body.transform());
    const Vec3 before = c.body.transform().Position();
    c.root.transform().SetLocalPosition(Vec3(-4.0f, 1.0f, 8.0f));
    ExpectPose(c.body.transform());
    // Shows that the move really reached the child, which agreement with the helpers does not
    // state by itself.
    EXPECT_NE(c.body.transform().Position(), before);
}

TEST(TransformCacheTest, GrandchildFollowsAMovedOrTurnedGrandparent) {
    Chain c;
    Transform& ray = c.ray.transform();
    ExpectPose(ray);
    const Vec3 before = ray.Position();
    c.root.transform().SetPosition(Vec3(1.0f, 2.0f, 3.0f));
    ExpectPose(ray);
    EXPECT_NE(ray.Position(), before);

    const Quat turned = ray.Rotation();
    c.root.transform().Rotate(Vec3(0, 1, 0), 45.0f);
    ExpectPose(ray);
    EXPECT_NE(ray.Rotation(), turned);

    // Each setter is followed by a read, so the next one again starts from a pose that has just
    // been read.
    c.root.transform().LookAt(Vec3(-20.0f, 0.0f, 5.0f));
    ExpectPose(ray);
    c.root.transform().SetEulerAngles(Vec3(0.0f, 170.0f, 0.0f));
    ExpectPose(ray);
    c.root.transform().Translate(Vec3(0.5f, 0.0f, 0.0f));
    ExpectPose(ray);
}

TEST(TransformCacheTest, GrandchildFollowsAScaledOrTurnedMiddle) {
    Chain c;
    Transform& ray = c.ray.transform();
    ExpectPose(ray);
    c.body.transform().SetLocalScale(Vec3(3.0f, 1.0f, 0.5f));
    ExpectPose(ray);
    c.body.transform().Rotate(Vec3(0, 0, 1), 15.0f, true);
    ExpectPose(ray);
    // Sets a world rotation under a turned parent. The expected pose is rebuilt from whatever
    // local rotation this leaves.
    c.body.transform().SetRotation(AngleAxis(80.0f, Vec3(0, 1, 0)));
    ExpectPose(ray);
    c.body.transform().SetLocalEulerAngles(Vec3(5.0f, 0.0f, 0.0f));
    ExpectPose(ray);
}

TEST(TransformCacheTest, ParentReadFirstThenChildAfterAMove) {
    Chain c;
    ExpectPose(c.ray.transform());
    c.root.transform().SetLocalPosition(Vec3(0.0f, 0.0f, 50.0f));
    // The parent refreshes its own pose first; the child must still see that it is behind.
    ExpectPose(c.body.transform());
    ExpectPose(c.ray.transform());
}

TEST(TransformCacheTest, ChildsOwnChangesAfterBeingRead) {
    Chain c;
    Transform& ray = c.ray.transform();
    ExpectPose(ray);
    ray.SetLocalPosition(Vec3(-0.4f, 0.2f, 1.7f));
    ExpectPose(ray);
    ray.SetLocalRotation(AngleAxis(-20.0f, Vec3(0, 1, 0)));
    ExpectPose(ray);
    ray.SetPosition(Vec3(7.0f, 1.0f, 2.0f));
    ExpectPose(ray);
    ray.LookAt(Vec3(0.0f, 0.0f, 0.0f));
    ExpectPose(ray);
}

TEST(TransformCacheTest, ReparentedChildTakesItsNewParentsPose) {
    Chain c;
    GameObject& other = c.scene.CreateGameObject("other");
    other.transform().SetLocalPosition(Vec3(100.0f, 0.0f, 0.0f));
    other.transform().SetLocalRotation(AngleAxis(90.0f, Vec3(0, 1, 0)));
    Transform& ray = c.ray.transform();
    ExpectPose(ray);
    const Vec3 before = ray.Position();

    // With false the local pose is kept, so the ray jumps to the surroundings of the new parent
    // near x = 100.
    ray.SetParent(&other.transform(), false);
    ExpectPose(ray);
    EXPECT_NE(ray.Position(), before);

    ray.SetParent(&c.body.transform(), true);
    ExpectPose(ray);
    ray.SetParent(nullptr, false);
    // Without a parent, world and local pose are the same, so they can be compared directly.
    EXPECT_EQ(ray.Position(), ray.LocalPosition());
    EXPECT_EQ(ray.Rotation(), ray.LocalRotation());
}

TEST(TransformCacheTest, GrandchildFollowsAReparentedMiddle) {
    Chain c;
    GameObject& other = c.scene.CreateGameObject("other");
    other.transform().SetLocalPosition(Vec3(-30.0f, 2.0f, 4.0f));
    other.transform().SetLocalRotation(AngleAxis(-60.0f, Vec3(0, 1, 0)));
    Transform& ray = c.ray.transform();
    ExpectPose(ray);
    const Vec3 before = ray.Position();

    // Only the body's parent changes; the ray keeps its own parent and must notice a change one
    // level further up.
    c.body.transform().SetParent(&other.transform(), false);
    ExpectPose(ray);
    EXPECT_NE(ray.Position(), before);

    // Moving the old parent no longer matters, moving the new one does.
    c.root.transform().SetLocalPosition(Vec3(0.0f));
    ExpectPose(ray);
    other.transform().SetLocalPosition(Vec3(9.0f, 9.0f, 9.0f));
    ExpectPose(ray);
}

TEST(TransformCacheTest, ReadsWithoutChangesStayTheSame) {
    Chain c;
    Transform& ray = c.ray.transform();
    const Vec3 p = ray.Position();
    const Quat q = ray.Rotation();
    // Changing an unrelated object leaves the pose where it was.
    c.scene.CreateGameObject("elsewhere").transform().SetLocalPosition(Vec3(5.0f));
    // Compared with the values read earlier, not with rebuilt ones, so even a last-bit drift
    // between reads would fail.
    EXPECT_EQ(ray.Position(), p);
    EXPECT_EQ(ray.Rotation(), q);
    ExpectPose(ray);
}

}  // namespace
