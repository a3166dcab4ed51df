/*
 * Keeps a body's motion in terms of its centre of mass, while the transform stands at the object's
 * origin. Changing the mass or the kinematic switch just clears posed_; the next world step or
 * impulse then calls TakePose, which rebuilds pose and inertia but leaves the velocities alone.
 * RigidbodyWorld moves the pose and has PutPose write it back. The world holds a raw pointer to
 * the body from OnEnable until OnDisable.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidbodyWorld.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void Rigidbody::SetMass(float mass) {
    if (mass > 0.0f && std::isfinite(mass)) mass_ = mass;
    posed_ = false;  // the inertia follows the mass
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    velocity_ = angularVelocity_ = Vec3(0.0f);
    // Taken up where the transform stands now.
    posed_ = false;
    if (!kinematic_) WakeUp();
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (kinematic_) return;
    velocity_ = v;
    WakeUp();
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (kinematic_) return;
    angularVelocity_ = w;
    WakeUp();
}

void Rigidbody::AddImpulse(const Vec3& impulse, const Vec3& at) {
    if (kinematic_) return;
    if (!posed_) TakePose();
    WakeUp();
    velocity_ += impulse / mass_;
    angularVelocity_ += ApplyInverseInertia(glm::cross(at - position_, impulse));
}

// Through the mass centre the arm is zero, so no spin arises: an impulse of 6 on mass 2 adds speed
// 3.
void Rigidbody::AddImpulse(const Vec3& impulse) {
    if (!posed_) TakePose();
    AddImpulse(impulse, position_);
}

void Rigidbody::WakeUp() {
    sleeping_ = false;
    // Without this reset, a slow body would fall asleep again at the end of the next step.
    stillFor_ = 0.0f;
}

Vec3 Rigidbody::WorldCenterOfMass() const {
    if (posed_) return position_;
    return transform().TransformPoint(Vec3(0.0f)) + transform().Rotation() * comLocal_;
}

Vec3 Rigidbody::ApplyInverseInertia(const Vec3& v) const {
    if (kinematic_) return Vec3(0.0f);
    // The inertia is diagonal only in the body's axes, so v is turned into them, scaled and turned
    // back.
    const Vec3 local = glm::inverse(rotation_) * v;
    return rotation_ * (local * inverseInertiaLocal_);
}

void Rigidbody::TakePose() {
    const Transform& t = transform();
    const Vec3 scale = glm::abs(t.LossyScale());
    // The shape: the first solid collider on this object, enabled or not (the mass does not change
    // when a figure's colliders are switched off).
    Vec3 inertia = Vec3(0.4f * mass_ * 0.25f);  // a ball of radius 0.5 without a collider
    comLocal_ = Vec3(0.0f);
    for (Collider* c : gameObject().GetComponents<Collider>()) {
        if (c->IsTrigger()) continue;
        comLocal_ = c->Center() * scale;
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            const Vec3 s = glm::abs(box->Size()) * scale;
            // Mass 12 and scaled size (1, 2, 3) give (13, 10, 5).
            inertia =
                mass_ / 12.0f * Vec3(s.y * s.y + s.z * s.z, s.x * s.x + s.z * s.z, s.x * s.x + s.y * s.y);
        } else if (auto* ball = dynamic_cast<SphereCollider*>(c)) {
            const float r = std::abs(ball->Radius()) * std::max({scale.x, scale.y, scale.z});
            inertia = Vec3(0.4f * mass_ * r * r);
        }
        break;
    }
    // Keeps the reciprocal finite for a shape of zero size.
    const float floor = 1e-6f;
    inverseInertiaLocal_ = 1.0f / glm::max(inertia, Vec3(floor));
    rotation_ = glm::normalize(t.Rotation());
    position_ = t.Position() + rotation_ * comLocal_;
    posed_ = true;
}

void Rigidbody::PutPose() {
    Transform& t = transform();
    t.SetRotation(rotation_);
    t.SetPosition(position_ - rotation_ * comLocal_);
    // Read after both writes, or Step would take them for an outside move and call TakePose again.
    writtenStamp_ = t.WorldChangeStamp();
}

void Rigidbody::OnEnable() {
    posed_ = false;
    world_ = &scene().System<RigidbodyWorld>();
    world_->Add(this);
    WakeUp();
}

void Rigidbody::OnDisable() {
    // Null if the world was destroyed first.
    if (world_) world_->Remove(this);
    world_ = nullptr;
}

}  // namespace engine
