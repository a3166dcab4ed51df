#pragma once
// SmokeController: a damaged car smokes. Below 30 % health the particle system on this object emits,
// the more the lower the health (a multiplier from 0 at 30 % to 6 at none). Follows the car's health
// for as long as it exists.

#include "engine/core/Component.h"
#include "engine/reactive/Subscription.h"

namespace Racing::Car {

class SmokeController : public engine::Component {
public:
    // The emission multiplier at health `h` (1 .. 0).
    static float RateFor(float h) { return h > 0.3f ? 0.0f : (0.3f - h) * 20.0f; }

protected:
    void Start() override;

private:
    engine::Subscription _health;
};

}  // namespace Racing::Car
