#pragma once
// PlayerResultView: pops up the player's finishing place ("2nd") the moment the player's car finishes,
// until the results table comes in. Bound once per race by the installer; its subscription lives with
// the view.
//
// Placeholder: the pop-up appears without its entrance animation for now.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Racing::Car {
class CarStateManager;
}

namespace Racing::Views {

class PlayerResultView : public engine::Component {
public:
    // --- Authored.
    engine::Ptr<engine::ui::Text> _place;

    void Bind(Car::CarStateManager& car);
    // Hides the pop-up.
    void Hide();

    bool IsShown() const;

protected:
    void Awake() override;

private:
    engine::Ptr<engine::ui::CanvasGroup> _cg;
    engine::Subscription _show;
};

}  // namespace Racing::Views
