#pragma once
// Collider: a volume on a GameObject that ray casts hit and that trigger volumes notice. The volume
// is placed by the object's transform (position, rotation and lossy scale) and sits on the object's
// layer (GameObject::Layer()); the object's tag names it to whoever meets it ("PitEntry").
//
// A trigger collider is not solid: ray casts pass through it unless asked to see triggers, and
// colliders that start to overlap it are reported to the components of both objects through
// Component::OnTriggerEnter (see PhysicsWorld).
//
// A collider takes part while it is active and enabled: it joins its scene's PhysicsWorld in
// OnEnable and leaves it in OnDisable. Concrete shapes: BoxCollider, SphereCollider.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Shapes.h"

namespace engine {

class PhysicsWorld;

class Collider : public Component {
public:
    ColliderShape Shape() const { return shape_; }

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // The shape's centre in the object's local space. Default: the origin.
    Vec3 Center() const { return center_; }
    void SetCenter(const Vec3& c);

    // The collider's volume in world space now, computed from the transform on each call (the
    // physics world keeps its own cached copy).
    WorldVolume ComputeWorldVolume() const;

    // The nearest contact of a ray with this collider alone; `direction` need not be unit length.
    // Inside the volume the contact is at distance 0 (see Shapes.h).
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RayContact& out) const;

protected:
    explicit Collider(ColliderShape shape) : shape_(shape) {}

    void OnEnable() override;
    void OnDisable() override;

    // Concrete shapes call this whenever a field that shapes the volume changes.
    void ShapeChanged();
    // The volume of the concrete shape in world space; `bounds` is filled by the caller.
    virtual void ComputeShape(WorldVolume& out) const = 0;

private:
    friend class PhysicsWorld;

    ColliderShape shape_;
    bool isTrigger_ = false;
    Vec3 center_{0.0f};
    // Set while registered; the world outlives every collider registered with it.
    PhysicsWorld* world_ = nullptr;
    uint32_t shapeVersion_ = 0;
};

}  // namespace engine
