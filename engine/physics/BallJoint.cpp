/*
 * Joins the scene's RigidbodyWorld on enable and leaves it on disable, with world_ remembering
 * which world to leave; a null world_ makes OnDisable skip removal.
 */
#include "engine/physics/BallJoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyWorld.h"

namespace engine {

Rigidbody* BallJoint::Body() const {
    return GetComponent<Rigidbody>();
}

void BallJoint::OnEnable() {
    world_ = &scene().System<RigidbodyWorld>();
    world_->Add(this);
}

void BallJoint::OnDisable() {
    if (world_) world_->Remove(this);
    world_ = nullptr;
}

}  // namespace engine
