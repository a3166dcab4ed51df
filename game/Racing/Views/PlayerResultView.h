#pragma once
// PlayerResultView: pops up the player's finishing place ("2nd") the moment the player's car finishes,
// until the results table comes in. On a panel with an animator (its entrance animation, authored in
// the scene) and a canvas group (shown and hidden through its alpha). Bound once per race by the
// installer; its subscription lives with the view.

#include "engine/anim/Animator.h"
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

    // Shows the pop-up when `car` finishes: the entrance animation starts at once, the panel becomes
    // visible the frame after, and the place is the car's place at that moment.
    void Bind(Car::CarStateManager& car);
    // Hides the pop-up.
    void Hide();

    bool IsShown() const;

protected:
    // Finds the animator and the canvas group on this object; the animator waits switched off and
    // the panel transparent.
    void Awake() override;

private:
    engine::Ptr<engine::Animator> _anim;
    engine::Ptr<engine::ui::CanvasGroup> _cg;
    engine::Subscription _show;
};

}  // namespace Racing::Views
