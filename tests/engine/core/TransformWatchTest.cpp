// A watch over transforms: every change of a marked transform, by any setter or by re-parenting,
// must show in the watched stamp, and the changes of others, or of transforms marked by an ended
// watch, must not.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

struct Change {
    const char* name;
    void (*apply)(Transform& t, Transform& elsewhere);
};

const Change kChanges[] = {
    {"local position", [](Transform& t, Transform&) { t.SetLocalPosition(Vec3(1, 2, 3)); }},
    {"local rotation", [](Transform& t, Transform&) { t.SetLocalRotation(AngleAxis(30.0f, Vec3(0, 1, 0))); }},
    {"local scale", [](Transform& t, Transform&) { t.SetLocalScale(Vec3(2.0f)); }},
    {"world position", [](Transform& t, Transform&) { t.SetPosition(Vec3(-4, 0, 1)); }},
    {"world rotation", [](Transform& t, Transform&) { t.SetRotation(AngleAxis(-20.0f, Vec3(1, 0, 0))); }},
    {"translation", [](Transform& t, Transform&) { t.Translate(Vec3(0, 1, 0)); }},
    {"rotation about an axis", [](Transform& t, Transform&) { t.Rotate(Vec3(0, 0, 1), 15.0f); }},
    {"look at", [](Transform& t, Transform&) { t.LookAt(Vec3(10, 0, 10)); }},
    {"new parent, world pose kept", [](Transform& t, Transform& elsewhere) { t.SetParent(&elsewhere); }},
    {"new parent, local pose kept",
     [](Transform& t, Transform& elsewhere) { t.SetParent(&elsewhere, false); }},
    {"no parent", [](Transform& t, Transform&) { t.SetParent(nullptr); }},
};

struct Objects {
    Scene scene;
    GameObject& parent = scene.CreateGameObject("parent");
    GameObject& watched = scene.CreateGameObject("watched", &parent);
    GameObject& unwatched = scene.CreateGameObject("unwatched", &parent);
    GameObject& elsewhere = scene.CreateGameObject("elsewhere");
};

}  // namespace

TEST(TransformWatch, EveryChangeOfAWatchedTransformShows) {
    for (const Change& c : kChanges) {
        SCOPED_TRACE(c.name);
        Objects o;
        Transform::StartWatch();
        o.watched.transform().Watch();
        EXPECT_TRUE(o.watched.transform().IsWatched());
        const uint64_t before = Transform::GlobalChangeStamp();
        c.apply(o.watched.transform(), o.elsewhere.transform());
        EXPECT_GT(Transform::WatchedChangeStamp(), before);
        EXPECT_EQ(Transform::WatchedChangeStamp(), o.watched.transform().ChangeStamp());
    }
}

TEST(TransformWatch, ChangesOfOthersDoNotShow) {
    for (const Change& c : kChanges) {
        SCOPED_TRACE(c.name);
        Objects o;
        Transform::StartWatch();
        o.watched.transform().Watch();
        const uint64_t watched = Transform::WatchedChangeStamp();
        // A sibling, and the parent (a cache watches each transform it reads up the hierarchy).
        c.apply(o.unwatched.transform(), o.elsewhere.transform());
        o.parent.transform().SetLocalPosition(Vec3(5, 0, 0));
        EXPECT_EQ(Transform::WatchedChangeStamp(), watched);
        EXPECT_FALSE(o.unwatched.transform().IsWatched());

        // Marked by a watch that a newer one ended.
        Transform::StartWatch();
        EXPECT_FALSE(o.watched.transform().IsWatched());
        c.apply(o.watched.transform(), o.elsewhere.transform());
        EXPECT_EQ(Transform::WatchedChangeStamp(), watched);
    }
}
