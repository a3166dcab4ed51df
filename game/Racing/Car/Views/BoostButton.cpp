/*
 * The boost is handed to the car's property manager with its duration, so the status text asks
 * OnBoost there first and uses the cooldown's own text once that is false.
 */
#include "game/Racing/Car/Views/BoostButton.h"

#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"

namespace Racing::Car::Views {

void BoostButton::Fire(CarStateManager& car) {
    car.PropertyManager->Boost(_boostDuration);
    SetFaceColor(engine::Color(1.0f));
}

void BoostButton::OnReady() {
    SetFaceColor(engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
}

std::string BoostButton::StatusText(const CarStateManager& car) const {
    if (car.PropertyManager->OnBoost.Value()) return "BOOSTING";
    return CooldownButton::StatusText(car);
}

}  // namespace Racing::Car::Views
