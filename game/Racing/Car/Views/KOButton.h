#pragma once
// KOButton: launches the player's knock-out attack on a rival within reach. Its face is green while a
// target is in reach and white while none is, whatever its cooldown (see CooldownButton); a ready button
// tapped with nobody in reach does nothing and stays ready. Bound once per race by the player car
// panel; its subscription lives with the button.

#include "game/Racing/Car/Views/CooldownButton.h"

namespace Racing::Car::Views {

class KOButton : public CooldownButton {
public:
    // --- Authored.
    float _koCooldown = 35.0f;

protected:
    float CooldownTime() const override { return _koCooldown; }
    float& Timer() override { return _koTimer; }
    float TimeLeft() const override { return _koTimer; }
    bool Accepts(CarStateManager& car) const override;
    void Fire(CarStateManager& car) override;
    void OnBind(CarStateManager& car) override;
    std::string StatusText(const CarStateManager& car) const override;

private:
    float _koTimer = 0.0f;
};

}  // namespace Racing::Car::Views
