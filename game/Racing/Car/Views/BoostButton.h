#pragma once
// BoostButton: fires the player car's timed speed boost. After a boost, and before the first one, a
// cooldown runs, shown by an overlay that drains; it counts only time in which the car races and does
// not boost. Bound once per race by the player car panel; its handler and per-frame stream live with
// the button.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Racing::Car {
class CarStateManager;
}

namespace Racing::Car::Views {

class BoostButton : public engine::Component {
public:
    // --- Authored.
    float _boostDuration = 5.0f;
    float _boostCooldown = 35.0f;
    engine::Ptr<engine::ui::Image> _overlay;

    void Bind(CarStateManager& car);

    float CooldownLeft() const { return _boostTimer; }

protected:
    void Awake() override;

private:
    void OnTap();
    void Tick();

    engine::Ptr<engine::ui::Button> _button;
    engine::Ptr<CarStateManager> _car;
    float _boostTimer = 0.0f;
};

}  // namespace Racing::Car::Views
