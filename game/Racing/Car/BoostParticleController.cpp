/*
 * Ties the flame object's active state to the car's OnBoost value; without a property manager
 * above it, the flame stays as it is.
 */
#include "game/Racing/Car/BoostParticleController.h"

#include "engine/core/GameObject.h"
#include "game/Racing/Car/CarPropertyManager.h"

namespace Racing::Car {

void BoostParticleController::Start() {
    CarPropertyManager* props = GetComponentInParent<CarPropertyManager>();
    if (!props) return;
    engine::GameObject* flame = &gameObject();
    _boost = props->OnBoost.Subscribe([flame](const bool& on) { flame->SetActive(on); });
}

}  // namespace Racing::Car
