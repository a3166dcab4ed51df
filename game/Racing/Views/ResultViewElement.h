#pragma once
// ResultViewElement: one row of the results table: the car's place, the driver's full name and icon,
// the player's row highlighted. Written once, when the table is filled.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Racing::Car {
class CarStateManager;
}

namespace Racing::Views {

class ResultViewElement : public engine::Component {
public:
    // --- Authored.
    engine::Ptr<engine::ui::Text> _placement;
    engine::Ptr<engine::ui::Text> _name;
    engine::Ptr<engine::ui::Image> _icon;
    // The row's background pieces, recoloured for the player.
    std::vector<engine::Ptr<engine::ui::Image>> _backs;
    engine::Color _playerColor{0.09f, 0.55f, 0.95f, 1.0f};

    void Init(Car::CarStateManager& car);
};

}  // namespace Racing::Views
