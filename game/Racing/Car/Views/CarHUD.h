#pragma once
// CarHUD: the label over a car: its place, the driver's short name and a ring for the tyre wear in the
// compound's colour; the player's label takes the player colours. One among the children of every car,
// bound once by its car when the car first runs, and following that car for the rest of the race (its
// subscriptions are bound to the label's object).
//
// Placeholder look: the label's widgets are plain; keeping it over its car on screen and facing the
// camera comes with the full race HUD.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/CornerCutPanel.h"
#include "engine/ui/ProgressRing.h"
#include "engine/ui/Text.h"

namespace Racing::Car {
class CarStateManager;
}

namespace Racing::Car::Views {

class CarHUD : public engine::Component {
public:
    // --- Authored.
    engine::Ptr<engine::ui::Text> _placementText;
    engine::Ptr<engine::ui::Text> _nameText;
    engine::Ptr<engine::ui::ProgressRing> _tyreFill;
    engine::Ptr<engine::ui::Text> _tyreText;
    engine::Ptr<engine::ui::CornerCutPanel> _back;
    engine::Color _playerColor{0.09f, 0.55f, 0.95f, 1.0f};

    // Shows `car` on the label. Called once, by the car itself.
    void Bind(CarStateManager& car);
};

}  // namespace Racing::Car::Views
