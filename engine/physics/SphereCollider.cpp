/*
 * Turns a local centre and radius into a world-space sphere; a changed radius is announced through
 * ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

SphereCollider::SphereCollider(float radius, const Vec3& center) : Collider(ColliderShape::Sphere), radius_(radius) {
    SetCenter(center);
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::ComputeShape(WorldVolume& out) const {
    const Transform& t = transform();
    Vec3 s = glm::abs(t.LossyScale());
    // A radius of 0.5 under scale (1, -3, 2) becomes 1.5.
    float r = std::abs(radius_) * std::max(s.x, std::max(s.y, s.z));
    out.sphere = {t.TransformPoint(Center()), r};
    // The cube around the sphere is also stored; its axes are left untouched.
    out.box.center = out.sphere.center;
    out.box.half = Vec3(r);
}

}  // namespace engine
