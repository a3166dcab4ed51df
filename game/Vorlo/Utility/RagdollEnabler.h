#pragma once
// RagdollEnabler: switches the physics of a jointed figure on and off: every collider and rigid body
// under its object (collected when it is created, from the active objects). On, the colliders are
// enabled and the bodies simulated, so the figure falls as gravity and its joints have it; off, the
// colliders are disabled and the bodies kinematic, so the figure stands as its animation poses it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Vorlo::Utility {

class RagdollEnabler : public engine::Component {
public:
    // --- Authored: start with the ragdoll switched off. Left false, the physics stays as authored
    // until SetState is called.
    bool IsDisabled = false;

    // true: colliders enabled, bodies simulated; false: colliders disabled, bodies kinematic. The
    // colliders first, then the bodies, each in the order they were collected.
    void SetState(bool state);

    size_t ColliderCount() const { return _col.size(); }
    size_t BodyCount() const { return _body.size(); }

protected:
    void Awake() override;

private:
    std::vector<engine::Ptr<engine::Collider>> _col;
    std::vector<engine::Ptr<engine::Rigidbody>> _body;
};

}  // namespace Vorlo::Utility
