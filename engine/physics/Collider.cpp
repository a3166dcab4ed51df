/*
 * Links a collider to its PhysicsWorld and tells that world when the cached volume is stale.
 * Setters end in ShapeChanged, and the world's next Refresh recomputes the entry; direct ray casts
 * compute a new volume instead.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& c) {
    center_ = c;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // The dirty flag makes Refresh look at every entry; the version tells it which ones changed.
    ++shapeVersion_;
    if (world_) world_->dirty_ = true;
}

WorldVolume Collider::ComputeWorldVolume() const {
    WorldVolume v;
    v.shape = shape_;
    ComputeShape(v);
    v.bounds = shape_ == ColliderShape::Box ? v.box.Bounds() : v.sphere.Bounds();
    return v;
}

bool Collider::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RayContact& out) const {
    float len = glm::length(direction);
    // Written as negated comparisons so that a NaN length or distance is rejected too.
    if (!(len > 1e-12f) || !(maxDistance >= 0.0f)) return false;
    return IntersectRay(origin, direction / len, maxDistance, ComputeWorldVolume(), out);
}

void Collider::OnEnable() { scene().System<PhysicsWorld>().Add(this); }

void Collider::OnDisable() {
    if (world_) world_->Remove(this);
}

}  // namespace engine
