#pragma once
// RigidbodyWorld: one scene's rigid bodies and ball joints, simulated in fixed steps of 1/60 s of
// game time (so a paused game holds them, and a race stepped at any frame rate moves them the same),
// at most five steps a frame. Made by the scene on first use; bodies and joints register themselves.
//
// A step, for the bodies that are simulated and awake:
//   1. gravity and drag change the velocities;
//   2. contacts are found between each body's colliders and the world's solid colliders (those on
//      objects without a Rigidbody, on the body's collision mask): the corners of a box and the
//      surface of a ball against boxes and balls;
//   3. the contacts (no sinking in, friction along the surface) and the joints (their two points
//      together) are solved by repeated impulses, in registration order;
//   4. the bodies move by their velocities and their transforms are written.
// Runs in the advance step after timers, tweens and frame streams and before the trigger check, so
// triggers see where the bodies went.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace engine {

class BallJoint;
class Rigidbody;

class RigidbodyWorld : public FrameSystem {
public:
    static constexpr unsigned kPhases = PhaseBit(FramePhase::Advance);
    // After frame streams (20), before the trigger check (30).
    static constexpr int kOrder = 25;
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr int kMaxStepsPerFrame = 5;

    explicit RigidbodyWorld(Scene& scene) : scene_(scene) {}
    ~RigidbodyWorld() override;
    void Run(FramePhase phase, const Clock& clock) override;

    Vec3 Gravity() const { return gravity_; }
    void SetGravity(const Vec3& g) { gravity_ = g; }

    // One fixed step now (the frame calls this; tests may too).
    void Step();

    size_t BodyCount() const { return bodies_.size(); }
    // Bodies that are simulated and awake now.
    size_t AwakeCount() const;
    // Contacts found at the last step.
    size_t ContactCount() const { return contacts_.size(); }

private:
    friend class Rigidbody;
    friend class BallJoint;

    struct Contact {
        Rigidbody* body;
        Vec3 point, normal;  // normal points out of the world, into the body
        float depth;
        float normalImpulse = 0.0f;
        float tangentImpulse[2] = {0.0f, 0.0f};
        Vec3 tangent[2] = {Vec3(0.0f), Vec3(0.0f)};
    };

    void Add(Rigidbody* b);
    void Remove(Rigidbody* b);
    void Add(BallJoint* j);
    void Remove(BallJoint* j);
    void FindContacts(Rigidbody& body);
    void SolveContact(Contact& c);
    void SolveJoint(BallJoint& j, bool damp);
    void UpdateSleep();
    static glm::mat3 InverseInertia(const Rigidbody& body);

    Scene& scene_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    double pending_ = 0.0;            // game time not yet stepped
    std::vector<Rigidbody*> bodies_;  // in the order they were enabled
    std::vector<BallJoint*> joints_;
    std::vector<Contact> contacts_;
};

}  // namespace engine
