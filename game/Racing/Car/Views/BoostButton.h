#pragma once
// BoostButton: fires the player car's timed speed boost. After a boost, and before the first one, a
// cooldown runs (see CooldownButton); the button's face is green once it is ready and white after
// firing. Bound once per race by the player car panel.

#include "game/Racing/Car/Views/CooldownButton.h"

namespace Racing::Car::Views {

class BoostButton : public CooldownButton {
public:
    // --- Authored.
    float _boostDuration = 5.0f;
    float _boostCooldown = 35.0f;

protected:
    float CooldownTime() const override { return _boostCooldown; }
    float& Timer() override { return _boostTimer; }
    float TimeLeft() const override { return _boostTimer; }
    void Fire(CarStateManager& car) override;
    void OnReady() override;
    std::string StatusText(const CarStateManager& car) const override;

private:
    float _boostTimer = 0.0f;
};

}  // namespace Racing::Car::Views
