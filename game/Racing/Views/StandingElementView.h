#pragma once
// StandingElementView: one row of the standings: the place number of the row, the driver's short name,
// a ring for the tyre wear in the compound's colour, the compound's short name and a finish flag. A row
// stands for one place and shows whichever car holds that place; Bind replaces the car it follows.
// Lives with the race copy; its subscriptions end on every rebind and with the row.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProgressRing.h"
#include "engine/ui/Text.h"

namespace Racing::Car {
class CarStateManager;
}

namespace Racing::Views {

class StandingElementView : public engine::Component {
public:
    // The flip that shows a change of car: the row's height to 0 and back.
    static constexpr float kFlipTime = 0.25f;

    // --- Authored.
    engine::Ptr<engine::ui::Text> _nameText;
    engine::Ptr<engine::ui::ProgressRing> _tyreFill;
    engine::Ptr<engine::ui::Text> _tyreText;
    engine::Ptr<engine::ui::Text> _placeText;
    engine::Ptr<engine::ui::Image> _finished;
    engine::Color _playerColor{0.09f, 0.55f, 0.95f, 1.0f};
    engine::Color _opColor{0.1f, 0.1f, 0.12f, 0.85f};

    // Shows `car` in the row, replacing whatever it showed, with a flip.
    void Bind(Car::CarStateManager& car);
    void SetPlace(int v);

    // The car the row shows now (empty before the first Bind).
    Car::CarStateManager* BoundCar() const { return _car.get(); }

private:
    engine::Subscription _d1, _d2, _d3;
    engine::Ptr<Car::CarStateManager> _car;
};

}  // namespace Racing::Views
