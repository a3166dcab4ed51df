/*
 * Awake gathers the colliders and bodies once, and SetState later switches whichever of them still
 * resolve.
 */
#include "game/Vorlo/Utility/RagdollEnabler.h"

#include "engine/core/GameObject.h"

namespace Vorlo::Utility {

void RagdollEnabler::Awake() {
    _col.clear();
    _body.clear();
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>()) _col.emplace_back(c);
    for (engine::Rigidbody* b : GetComponentsInChildren<engine::Rigidbody>()) _body.emplace_back(b);
    // Comes after the gathering: SetState walks the two lists and would change nothing while they
    // are empty.
    if (IsDisabled) SetState(false);
}

void RagdollEnabler::SetState(bool state) {
    for (auto& c : _col)
        if (engine::Collider* collider = c.get()) collider->SetEnabled(state);
    for (auto& b : _body)
        if (engine::Rigidbody* body = b.get()) body->SetIsKinematic(!state);
}

}  // namespace Vorlo::Utility
