#pragma once
// SphereCollider: a sphere of `Radius` around `Center`, in the object's local space. Its world radius
// is the radius times the largest magnitude of the object's lossy scale, so it stays a sphere.
// Default: radius 0.5 at the origin.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    explicit SphereCollider(float radius, const Vec3& center = Vec3(0.0f));

    float Radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void ComputeShape(WorldVolume& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
