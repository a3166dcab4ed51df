/*
 * Ties the particle system on this object to its car's health: a health of 0.2 sets the emission
 * multiplier to (0.3 - 0.2) * 20 = 2.
 */
#include "game/Racing/Car/SmokeController.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/Racing/Car/CarPropertyManager.h"

namespace Racing::Car {

void SmokeController::Start() {
    CarPropertyManager* props = GetComponentInParent<CarPropertyManager>();
    engine::ParticleSystem* smoke = GetComponent<engine::ParticleSystem>();
    if (!props || !smoke) return;
    engine::Ptr<engine::ParticleSystem> handle(smoke);
    _health = props->HealthPercentage.Subscribe([handle](const float& h) {
        if (engine::ParticleSystem* p = handle.get()) {
            p->rateOverTimeMultiplier = RateFor(h);
            // Play is skipped while the system runs, so further damage changes only the rate.
            if (p->rateOverTimeMultiplier > 0.0f && !p->IsPlaying()) p->Play(false);
        }
    });
}

}  // namespace Racing::Car
