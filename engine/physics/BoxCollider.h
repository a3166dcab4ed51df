#pragma once
// BoxCollider: a box of `Size` around `Center`, in the object's local space, turned and scaled with
// the object. Default: a unit cube at the origin. Negative sizes count as their magnitude.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    explicit BoxCollider(const Vec3& size, const Vec3& center = Vec3(0.0f));

    Vec3 Size() const { return size_; }
    void SetSize(const Vec3& size);

protected:
    void ComputeShape(WorldVolume& out) const override;

private:
    Vec3 size_{1.0f};
};

}  // namespace engine
