#pragma once
// Rigidbody: makes its object a solid body that the physics moves: gravity pulls it, it rests on and
// slides along the world's colliders, and joints (BallJoint) hold it to other bodies. Its shape is
// the solid colliders (box or sphere) on its own object; its centre of mass is their centre, its
// inertia that of a solid box or ball of its mass. Colliders on objects without a Rigidbody are the
// world it meets; bodies do not collide with each other (the joints of a figure hold its parts).
//
// A kinematic body is not moved by the physics: it stands where its transform puts it (an animated
// figure), and the bodies jointed to it hang from it. Switching to simulated takes up the body where
// its transform is, at rest. The physics steps in fixed steps on game time (RigidbodyWorld), so a
// paused game holds every body and the same steps give the same motion, bit for bit.
//
// A body takes part while it is active and enabled. A body that has lain still for a while sleeps
// (it costs nothing) until an impulse, a change of its kinematic switch or a woken neighbour wakes it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class RigidbodyWorld;

class Rigidbody : public Component {
public:
    float Mass() const { return mass_; }
    // Above 0; default 1.
    void SetMass(float mass);
    bool IsKinematic() const { return kinematic_; }
    // Kinematic: the transform places the body. Simulated: the physics does, starting from rest.
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool on) { useGravity_ = on; }
    // Share of its velocity (and spin) the body loses per second; defaults 0.05 and 0.5.
    float Drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = drag > 0.0f ? drag : 0.0f; }
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag) { angularDrag_ = drag > 0.0f ? drag : 0.0f; }
    // The world colliders the body meets, by their layers. Default: every layer.
    LayerMask CollisionMask() const { return collisionMask_; }
    void SetCollisionMask(LayerMask mask) { collisionMask_ = mask; }

    // World units per second, and radians per second about the world axes, of the centre of mass.
    Vec3 Velocity() const { return velocity_; }
    void SetVelocity(const Vec3& v);
    Vec3 AngularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vec3& w);
    // A kick of `impulse` (mass times velocity) at the world point `at`; nothing for a kinematic body.
    void AddImpulse(const Vec3& impulse, const Vec3& at);
    void AddImpulse(const Vec3& impulse);

    bool IsSleeping() const { return sleeping_; }
    void WakeUp();
    // The centre of mass in world space.
    Vec3 WorldCenterOfMass() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RigidbodyWorld;
    friend class BallJoint;

    // Reads the body's shape (mass centre, inertia) and pose from its colliders and transform.
    void TakePose();
    // Writes the pose to the transform.
    void PutPose();
    // The inverse inertia in world axes applied to `v` (0 for a kinematic body).
    Vec3 ApplyInverseInertia(const Vec3& v) const;
    float InverseMass() const { return kinematic_ ? 0.0f : 1.0f / mass_; }

    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.05f;
    float angularDrag_ = 0.5f;
    LayerMask collisionMask_ = LayerMask::Everything();

    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    // The simulated pose: the centre of mass and the orientation, and where the mass centre sits in
    // the object's frame (scaled).
    Vec3 position_{0.0f};
    Quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 comLocal_{0.0f};
    Vec3 inverseInertiaLocal_{0.0f};  // diagonal, in the body's axes
    uint64_t writtenStamp_ = 0;       // the transform's change stamp after the last PutPose
    bool posed_ = false;              // position_ and rotation_ hold a pose
    bool sleeping_ = false;
    float stillFor_ = 0.0f;  // seconds at rest
    RigidbodyWorld* world_ = nullptr;
};

}  // namespace engine
