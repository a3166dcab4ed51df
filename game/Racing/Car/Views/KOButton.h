#pragma once
// KOButton: launches the player's knock-out attack on a rival within reach. Its colour tells whether a
// target is in reach (green) or not (white), whatever its cooldown; the cooldown after an attack, and
// before the first one, counts only time in which the car races and does not boost. Bound once per race
// by the player car panel; its handler, subscription and per-frame stream live with the button.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Racing::Car {
class CarStateManager;
}

namespace Racing::Car::Views {

class KOButton : public engine::Component {
public:
    // --- Authored.
    float _koCooldown = 35.0f;
    engine::Ptr<engine::ui::Image> _overlay;

    void Bind(CarStateManager& car);

    float CooldownLeft() const { return _koTimer; }

protected:
    void Awake() override;

private:
    void OnTap();
    void Tick();

    engine::Ptr<engine::ui::Button> _button;
    engine::Ptr<CarStateManager> _car;
    float _koTimer = 0.0f;
};

}  // namespace Racing::Car::Views
