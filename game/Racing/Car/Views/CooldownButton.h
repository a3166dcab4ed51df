#pragma once
// CooldownButton: what the boost and the knock-out buttons share. Each fires something of the player's
// car and then cools down: the cooldown runs only while the car races and does not boost, an overlay
// drains as it runs (full right after binding or firing, empty when ready), and the button becomes
// interactable once it has run out. A tap is taken only while the car races (and whatever else the
// button asks, see Accepts). The derived buttons keep their own cooldown fields and say what a tap
// does. An optional status label tells the state in words. Bound once per race by the player car
// panel; the handler and the per-frame stream live with the button.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Racing::Car {
class CarStateManager;
}

namespace Racing::Car::Views {

class CooldownButton : public engine::Component {
public:
    // --- Authored.
    engine::Ptr<engine::ui::Image> _overlay;
    // Shows "READY", the seconds left, or what the button waits for; optional.
    engine::Ptr<engine::ui::Text> _status;

    // Follows the player's `car`: the cooldown starts full. Called once per race.
    void Bind(CarStateManager& car);

    float CooldownLeft() const { return TimeLeft(); }

protected:
    void Awake() override;

    // The derived button's cooldown length and the time it has left.
    virtual float CooldownTime() const = 0;
    virtual float& Timer() = 0;
    virtual float TimeLeft() const = 0;
    // Whether a tap while the car races is taken (the knock-out also needs a target).
    virtual bool Accepts(CarStateManager&) const { return true; }
    // What an accepted tap does, after the click and the pulse and before the cooldown restarts.
    virtual void Fire(CarStateManager& car) = 0;
    // Called in every frame in which the cooldown is found run out.
    virtual void OnReady() {}
    // The status label's text for the button's state now.
    virtual std::string StatusText(const CarStateManager& car) const;
    // Called by Bind, after the common binding.
    virtual void OnBind(CarStateManager&) {}

    // The button's own image (its face), whose colour tells the button's state.
    void SetFaceColor(const engine::Color& c);
    CarStateManager* BoundCar() const { return _car.get(); }

    engine::Ptr<engine::ui::Button> _button;

private:
    void OnTap();
    void Tick();

    engine::Ptr<CarStateManager> _car;
};

}  // namespace Racing::Car::Views
