/*
 * Builds the world-space oriented box and its enclosing sphere when Collider::ComputeWorldVolume
 * asks, leaving the bounds to that caller.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"

namespace engine {

BoxCollider::BoxCollider(const Vec3& size, const Vec3& center) : Collider(ColliderShape::Box), size_(size) {
    SetCenter(center);
}

void BoxCollider::SetSize(const Vec3& size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider::ComputeShape(WorldVolume& out) const {
    const Transform& t = transform();
    Quat rot = t.Rotation();
    Vec3 scale = t.LossyScale();
    out.box.center = t.TransformPoint(Center());
    out.box.axis[0] = rot * Vec3(1, 0, 0);
    out.box.axis[1] = rot * Vec3(0, 1, 0);
    out.box.axis[2] = rot * Vec3(0, 0, 1);
    // Size 2 under scale -3 gives a half extent of 3; the sphere's radius is then the half
    // diagonal, reaching the corners.
    out.box.half = glm::abs(size_ * scale) * 0.5f;
    out.sphere = {out.box.center, glm::length(out.box.half)};
}

}  // namespace engine
