// Rigid bodies: falling under gravity, resting on the world's colliders, the kinematic switch, ball
// joints holding a figure together as it collapses, and the fixed steps that make it repeatable.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyWorld.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// One rendered frame at 60 a second. Loops that count frames turn into seconds by it: 120 frames
// are 2 s and 240 are 4 s.
constexpr float kDt = 1.0f / 60.0f;

class RigidbodyTest : public ::testing::Test {
protected:
    // A static ground slab whose top is at y = 0.
    GameObject& Ground(Vec3 size = Vec3(40.0f, 1.0f, 40.0f), int layer = 0) {
        // The slab's centre goes half its height below zero, so a height of 1 puts it at y = -0.5
        // and the top at 0. Expected resting heights are therefore just half a body's size. It
        // gets no Rigidbody, which is what makes it part of the static world.
        GameObject& g = scene.CreateGameObject("Ground");
        g.SetLayer(layer);
        g.transform().SetPosition(Vec3(0.0f, -size.y * 0.5f, 0.0f));
        g.AddComponent<BoxCollider>(size);
        return g;
    }
    Rigidbody& Ball(Vec3 at, float radius = 0.5f) {
        GameObject& g = scene.CreateGameObject("Ball");
        g.transform().SetPosition(at);
        g.AddComponent<SphereCollider>(radius);
        return g.AddComponent<Rigidbody>();
    }
    Rigidbody& Box(Vec3 at, Vec3 size, Quat rotation = QuatIdentity(), const char* name = "Box") {
        GameObject& g = scene.CreateGameObject(name);
        g.transform().SetPosition(at);
        g.transform().SetRotation(rotation);
        g.AddComponent<BoxCollider>(size);
        return g.AddComponent<Rigidbody>();
    }
    // Steps the whole scene, not just the physics. The dt is the frame time; the physics cuts game
    // time into its own fixed steps.
    void Run(double seconds, float dt = kDt) { scene.StepSeconds(seconds, dt); }

    // gtest builds a new fixture for each test, so bodies never carry over. References returned by
    // the helpers are good only while this scene keeps their objects.
    Scene scene;
};

TEST_F(RigidbodyTest, ABallFallsUnderGravityAndComesToRestOnTheGround) {
    Ground();
    Rigidbody& ball = Ball(Vec3(0.0f, 10.0f, 0.0f));
    // Drag would slow the fall, and the figures below are for free fall.
    ball.SetDrag(0.0f);
    Run(0.5);
    // Free fall: 9.81 * 0.5^2 / 2 = 1.23 units in half a second.
    EXPECT_NEAR(ball.transform().Position().y, 10.0f - 1.226f, 0.05f);
    // 9.81 * 0.5 = 4.905 downwards. The tolerance of 0.05 leaves room for stepping: moving by the
    // end-of-step speed at 1/60 s overshoots the exact fall by about 0.04 here.
    EXPECT_NEAR(ball.Velocity().y, -4.905f, 0.05f);
    // The fall of 9.5 units to contact takes about 1.4 s in all, so roughly 2 s remain for the
    // ball to settle and fall asleep.
    Run(3.0);
    EXPECT_NEAR(ball.transform().Position().y, 0.5f, 0.02f) << "resting on the ground, not sunk in";
    EXPECT_LT(glm::length(ball.Velocity()), 0.05f);
    EXPECT_TRUE(ball.IsSleeping());
    // The world's own count has to agree with the body's flag. The ground does not count, having
    // no body.
    EXPECT_EQ(scene.System<RigidbodyWorld>().AwakeCount(), 0u);
}

TEST_F(RigidbodyTest, ATiltedBoxLandsAndSettlesFlatOnAFace) {
    Ground();
    // The axis has both x and z parts, so no face starts level and the box has to roll over an
    // edge or corner before it can lie flat.
    Rigidbody& box = Box(Vec3(0.0f, 3.0f, 0.0f), Vec3(1.0f, 0.5f, 2.0f),
                         AngleAxis(35.0f, glm::normalize(Vec3(1.0f, 0.0f, 0.6f))));
    Run(5.0);
    const Transform& t = box.transform();
    EXPECT_NEAR(t.Position().y, 0.25f, 0.03f) << "lies on its largest face";
    // The absolute value accepts the box upside down as well, since its top and bottom are both
    // largest faces. 0.995 allows a lean of a little under 6 degrees.
    EXPECT_GT(std::abs(glm::dot(t.Up(), Vec3(0, 1, 0))), 0.995f);
    EXPECT_LT(glm::length(box.Velocity()), 0.05f);
}

TEST_F(RigidbodyTest, AKinematicBodyStaysWherePutUntilSwitchedAndIsTakenUpFromThereAtRest) {
    Ground();
    Rigidbody& box = Box(Vec3(0.0f, 2.0f, 0.0f), Vec3(0.5f));
    box.SetIsKinematic(true);
    Run(1.0);
    // Compared exactly, because a held body's pose must not be touched at all, not even by
    // rounding.
    EXPECT_EQ(box.transform().Position(), Vec3(0.0f, 2.0f, 0.0f)) << "gravity does not move it";
    box.transform().SetPosition(Vec3(3.0f, 4.0f, 0.0f));  // an animation moves it
    box.AddImpulse(Vec3(0.0f, 50.0f, 0.0f));              // an impulse does not
    Run(0.5);
    EXPECT_EQ(box.transform().Position(), Vec3(3.0f, 4.0f, 0.0f));

    box.SetIsKinematic(false);
    // Neither the impulse given while held nor the jump to a new place may turn up as speed on
    // release. An impulse saved up for later would show here.
    EXPECT_EQ(box.Velocity(), Vec3(0.0f));
    Run(0.3);
    EXPECT_LT(box.transform().Position().y, 4.0f) << "falls from where it stood";
    // The move from x = 0 to 3 was a placement, so it must not become sideways motion.
    EXPECT_NEAR(box.transform().Position().x, 3.0f, 1e-4f);
    // Falling 3.75 units takes about 0.9 s, which leaves well over a second to come to rest at
    // half the cube's 0.5 height.
    Run(2.5);
    EXPECT_NEAR(box.transform().Position().y, 0.25f, 0.03f);
    // Switching back must also work on a body already at rest: it is then put in mid-air and has
    // to stay there.
    box.SetIsKinematic(true);
    box.transform().SetPosition(Vec3(3.0f, 1.0f, 0.0f));
    Run(0.5);
    EXPECT_EQ(box.transform().Position(), Vec3(3.0f, 1.0f, 0.0f)) << "held again";
}

TEST_F(RigidbodyTest, ABodyMeetsOnlyWorldCollidersOnItsMask) {
    Ground(Vec3(40.0f, 1.0f, 40.0f), /*layer=*/4);
    Rigidbody& seen = Ball(Vec3(-2.0f, 2.0f, 0.0f));
    Rigidbody& through = Ball(Vec3(2.0f, 2.0f, 0.0f));
    // Only this ball leaves out the ground's layer. Two seconds of free fall cover about 19.6
    // units, so the limit of -5 below holds even with some drag.
    through.SetCollisionMask(LayerMask::Everything().Without(4));
    // Another body is not part of the world either: a ball dropped on a body passes through it.
    Rigidbody& below = Box(Vec3(-6.0f, 0.5f, 0.0f), Vec3(1.0f));
    // Held so that it stays put with its top at y = 1. A ball stopped by it would rest at 1.5,
    // while one passing through reaches 0.5 on the ground.
    below.SetIsKinematic(true);
    Rigidbody& onBody = Ball(Vec3(-6.0f, 3.0f, 0.0f));
    Run(2.0);
    EXPECT_NEAR(seen.transform().Position().y, 0.5f, 0.02f);
    EXPECT_LT(through.transform().Position().y, -5.0f);
    EXPECT_NEAR(onBody.transform().Position().y, 0.5f, 0.02f) << "through the body, onto the ground";
}

TEST_F(RigidbodyTest, ABallJointKeepsItsPointsTogetherWhileAPendulumSwings) {
    // A rod hanging from a fixed point of the world, let go sideways.
    Rigidbody& rod = Box(Vec3(1.0f, 5.0f, 0.0f), Vec3(2.0f, 0.2f, 0.2f));
    // Without damping the swing keeps its energy, and the rod can be expected to pass right
    // through the bottom.
    rod.SetDrag(0.0f);
    rod.SetAngularDrag(0.0f);
    // ConnectedBody is left unset, which ties the anchor to a fixed point of the world instead of
    // to another body.
    auto& joint = rod.gameObject().AddComponent<BallJoint>();
    joint.Anchor = Vec3(-1.0f, 0.0f, 0.0f);  // the rod's left end, at (0, 5, 0)
    float lowest = 5.0f, worstGap = 0.0f;
    // Stepped one frame at a time so that the gap is measured throughout the swing; a joint that
    // stretched and recovered would pass a check made only at the end.
    for (int frame = 0; frame < 120; ++frame) {
        scene.Step(kDt);
        const Vec3 end = rod.transform().TransformPoint(joint.Anchor);
        worstGap = std::max(worstGap, glm::distance(end, Vec3(0.0f, 5.0f, 0.0f)));
        lowest = std::min(lowest, rod.transform().Position().y);
    }
    EXPECT_LT(worstGap, 0.03f) << "the rod stays on its pivot";
    EXPECT_NEAR(lowest, 4.0f, 0.05f) << "swings down through the bottom, its middle 1 below the pivot";
}

// Six boxes held together by ball joints, a figure standing on the ground: while it is kinematic it
// keeps its pose; switched to simulated it collapses onto the ground and lies there, joints whole.
struct Figure {
    // Both lists point at components that belong to the scene. The parts are in table order, so 0
    // is the hips, 1 the chest and 2 the head; the hips have no joint, so joints[i] sits on
    // parts[i + 1].
    std::vector<Rigidbody*> parts;
    std::vector<BallJoint*> joints;
};

Figure BuildFigure(Scene& scene) {
    struct Part {
        const char* name;
        Vec3 at, size;
        // Index of an earlier row, or -1 for none. A parent must come before its children, because
        // its body is looked up while the list is still being filled.
        int parent;
        Vec3 joint;  // world point of the joint with the parent
    };
    const Part parts[] = {
        {"Hips", {0.0f, 1.0f, 0.0f}, {0.4f, 0.25f, 0.25f}, -1, {}},
        {"Chest", {0.0f, 1.45f, 0.0f}, {0.45f, 0.6f, 0.28f}, 0, {0.0f, 1.12f, 0.0f}},
        {"Head", {0.0f, 1.95f, 0.0f}, {0.25f, 0.28f, 0.25f}, 1, {0.0f, 1.78f, 0.0f}},
        {"LegL", {-0.12f, 0.45f, 0.0f}, {0.16f, 0.85f, 0.16f}, 0, {-0.12f, 0.88f, 0.0f}},
        {"LegR", {0.12f, 0.45f, 0.0f}, {0.16f, 0.85f, 0.16f}, 0, {0.12f, 0.88f, 0.0f}},
        {"ArmL", {-0.33f, 1.4f, 0.0f}, {0.13f, 0.6f, 0.13f}, 1, {-0.3f, 1.7f, 0.0f}},
    };
    Figure f;
    GameObject& root = scene.CreateGameObject("Figure");
    for (const Part& p : parts) {
        // Parts are all children of one root rather than of each other, so moving one part's
        // transform does not carry another along. Only the joints link them.
        GameObject& g = scene.CreateGameObject(p.name, &root);
        g.transform().SetPosition(p.at);
        g.AddComponent<BoxCollider>(p.size);
        Rigidbody& body = g.AddComponent<Rigidbody>();
        // Held from the start, so the figure keeps its pose until the caller releases the parts.
        body.SetIsKinematic(true);
        f.parts.push_back(&body);
        if (p.parent >= 0) {
            auto& joint = g.AddComponent<BallJoint>();
            joint.ConnectedBody = Ptr<Rigidbody>(f.parts[size_t(p.parent)]);
            // Turns the world point into the part's own space, so the part must already be in
            // place. For the head, 1.78 - 1.95 puts the anchor 0.17 below its centre.
            joint.Anchor = g.transform().InverseTransformPoint(p.joint);
            f.joints.push_back(&joint);
        }
    }
    return f;
}

TEST_F(RigidbodyTest, AJointedFigureCollapsesOntoTheGroundWhenSwitchedOn) {
    Ground();
    Figure f = BuildFigure(scene);
    Run(1.0);
    EXPECT_NEAR(f.parts[2]->transform().Position().y, 1.95f, 1e-5f) << "kinematic: stands as built";

    // All parts are released before the next step, so none collapses against a neighbour that is
    // still held. The shove has to follow, as a kinematic body ignores impulses.
    for (Rigidbody* part : f.parts) part->SetIsKinematic(false);
    f.parts[1]->AddImpulse(Vec3(0.0f, 0.0f, 4.0f));  // a shove at the chest
    float worstGap = 0.0f;
    for (int frame = 0; frame < 240; ++frame) {
        scene.Step(kDt);
        for (BallJoint* j : f.joints) {
            // Each joint has one anchor on its own part and one on the connected part. Taken to
            // world space they should coincide, so their distance is how far the joint has come
            // apart.
            const Vec3 a = j->transform().TransformPoint(j->Anchor);
            const Vec3 b = j->ConnectedBody->transform().TransformPoint(j->ConnectedAnchor);
            worstGap = std::max(worstGap, glm::distance(a, b));
        }
    }
    EXPECT_LT(worstGap, 0.08f) << "the joints hold the figure together";
    EXPECT_LT(f.parts[2]->transform().Position().y, 0.5f) << "the head is down on the ground";
    for (Rigidbody* part : f.parts) {
        EXPECT_GT(part->transform().Position().y, 0.0f) << part->gameObject().Name() << " above the ground";
        // Hips, chest, head and arm all start above 0.6, so they must have come down. The legs
        // start at 0.45, and for them the lower limit is the telling one.
        EXPECT_LT(part->transform().Position().y, 0.6f) << part->gameObject().Name() << " lying down";
    }
}

// The same scene stepped twice gives the same poses to the bit, at any frame rate: the physics runs
// in fixed steps of game time, and holds while the time scale is 0.
TEST_F(RigidbodyTest, FixedStepsRepeatToTheBitAtAnyFrameRateAndHoldWhenPaused) {
    // Each run builds its own scene and returns the final part positions, so runs can differ only
    // in frame time and pause.
    auto run = [](float dt, bool pause) {
        Scene s;
        GameObject& ground = s.CreateGameObject("Ground");
        ground.transform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        ground.AddComponent<BoxCollider>(Vec3(40.0f, 1.0f, 40.0f));
        Figure f = BuildFigure(s);
        for (Rigidbody* part : f.parts) part->SetIsKinematic(false);
        f.parts[1]->AddImpulse(Vec3(1.5f, 0.0f, 3.0f));
        // The pause comes after the release and the shove, so the pending motion has to survive
        // it. The time scale is global and must be set back to 1, or this run and later ones would
        // stand still.
        if (pause) {
            Time::SetTimeScale(0.0f);
            s.StepSeconds(1.0, dt);
            Time::SetTimeScale(1.0f);
        }
        s.StepSeconds(1.5, dt);
        std::vector<Vec3> out;
        for (Rigidbody* part : f.parts) out.push_back(part->transform().Position());
        return out;
    };
    // 1.5 s is 90 fixed steps either way: 90 frames of one step or 45 frames of two. The
    // comparisons are exact, with no tolerance.
    const std::vector<Vec3> first = run(1.0f / 60.0f, false);
    EXPECT_EQ(run(1.0f / 60.0f, false), first);
    EXPECT_EQ(run(1.0f / 30.0f, false), first) << "two steps a frame at 30 frames a second";
    EXPECT_EQ(run(1.0f / 60.0f, true), first) << "a paused second changes nothing";
}

}  // namespace
