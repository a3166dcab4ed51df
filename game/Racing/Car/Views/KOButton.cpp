/*
 * Adapts the shared cooldown button to the knock-out: KnockOutAvailable gates the tap, colours the
 * face and picks the status words, while the base class runs the countdown.
 */
#include "game/Racing/Car/Views/KOButton.h"

#include "engine/core/GameObject.h"
#include "game/Racing/Car/CarStateManager.h"

namespace Racing::Car::Views {

bool KOButton::Accepts(CarStateManager& car) const {
    return car.KnockOutAvailable.Value();
}

void KOButton::Fire(CarStateManager& car) {
    car.KnockOut();
}

void KOButton::OnBind(CarStateManager& car) {
    car.KnockOutAvailable
        .Subscribe([this](const bool& available) {
            SetFaceColor(available ? engine::Color(0.0f, 1.0f, 0.0f, 1.0f) : engine::Color(1.0f));
        })
        .AddTo(gameObject());
}

std::string KOButton::StatusText(const CarStateManager& car) const {
    // While cooling down the seconds left come first, whether or not a rival is in reach.
    if (_koTimer > 0.0f) return CooldownButton::StatusText(car);
    return car.KnockOutAvailable.Value() ? "TAP NOW" : "NO RIVAL";
}

}  // namespace Racing::Car::Views
