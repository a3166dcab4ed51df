#pragma once
// PlayerCarView: the player car's panel of the race HUD: its lap, the driver's portrait, the tyre,
// fuel and health bars with their figures and warning outlines, and the action buttons (pit, boost,
// knock-out) that it binds. In an ordinary race it also runs the driver's radio, which asks for a stop
// when the tyres or the car are nearly done. Bound once per race by the installer, which also slides
// it out of view and back with Hide; its subscriptions and tweens live with the race copy.
//
// In the tutorial race it runs no radio: it calls the tutorial's prompts instead, each once: the pit
// stop when the tyres first fall below 0.3, the boost once the car is a quarter into lap 2, and the
// knock-out the first time a rival comes into reach or leaves it from lap 2 on.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"

namespace Racing::Car {
class CarStateManager;
}

namespace Racing::Car::Views {

class DriverMessageView;

class PlayerCarView : public engine::Component {
public:
    // Below this (strictly) a bar shows its warning outline.
    static constexpr float kWarning = 0.3f;
    // Below this (strictly) the driver asks for a stop.
    static constexpr float kRadio = 0.2f;
    // The tutorial's boost prompt: on this lap, once more than this share of it is covered.
    static constexpr int kBoostLap = 2;
    static constexpr double kBoostLapShare = 0.25;
    // The panel's height when slid out of view.
    static constexpr float kHiddenY = -1000.0f;

    // --- Authored.
    engine::Ptr<engine::ui::Text> _lapText;
    engine::Ptr<engine::ui::Image> _driverIcon;
    engine::Ptr<engine::ui::Image> _tyre;
    engine::Ptr<engine::ui::Image> _tyreIcon;
    engine::Ptr<engine::ui::Image> _tyreBack;
    engine::Ptr<engine::ui::Text> _tyreInfo;
    engine::Ptr<engine::ui::Outline> _tyreOut;
    engine::Ptr<engine::ui::Image> _fuel;
    engine::Ptr<engine::ui::Text> _fuelInfo;
    engine::Ptr<engine::ui::Outline> _fuelOut;
    engine::Ptr<engine::ui::Image> _health;
    engine::Ptr<engine::ui::Text> _healthInfo;
    engine::Ptr<engine::ui::Outline> _healthOut;

    // Follows the player's `car`. Called once per race, before the start.
    void Bind(CarStateManager& car);
    // Slides the panel out of view below (true) or back into view (false) over 1 second.
    void Hide(bool state);

    // A fraction 0 .. 1 as a whole percentage, halves to the even neighbour: 0.125 gives "12%".
    static std::string Percent(float v);
    // The colour with its brightness (HSV value) lowered by `by`, unclamped, alpha 1.
    static engine::Color Darker(const engine::Color& c, float by);

private:
    void SetUpRadio(CarStateManager& car);
    void SetUpTutorial(CarStateManager& car);

    engine::Ptr<CarStateManager> _car;
    engine::Color _pulse{1.0f, 0.0f, 0.0f, 1.0f};
    // The tutorial's per-frame watch for the boost prompt; ends once it has fired, or with the panel.
    engine::Subscription _boostWatch;
};

}  // namespace Racing::Car::Views
