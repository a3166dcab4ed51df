#pragma once
// RaceStartView: the grid screen shown when the qualifying lap is over. It tells the player the grid
// position ("QUALI RESULT     P3"), offers the compounds to start on and has the start button that
// launches the start sequence. Hidden (its canvas group transparent, letting taps through) until the
// installer binds it, once per race; hidden again by the start press. Its handlers live with the view.
//
// The compound the car stands on is marked as chosen from the moment the screen comes up (it is the
// one the race starts on when the player taps none); a tap marks the tapped one instead. A tyre
// button's child named "Selected", if it has one, shows only on the chosen button.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Text.h"
#include "game/Racing/Car/Views/TyreButton.h"

namespace Racing::Car {
class CarStateManager;
}

namespace Racing {

class RaceStartView : public engine::Component {
public:
    // --- Authored.
    engine::Ptr<engine::ui::Button> _start;
    engine::Ptr<engine::ui::Text> _quali;
    std::vector<Car::Views::TyreButton> _tyreButtons;
    engine::ui::ColorGradient _defaultGrad;
    engine::ui::ColorGradient _selectedGrad;

    // Shows the screen for the player's `car` on grid slot `placement` (1 for pole); `onStart` runs
    // when the player presses start.
    void Bind(Car::CarStateManager& car, int placement, std::function<void()> onStart);

    bool IsShown() const;

protected:
    void Awake() override;

private:
    void SelectTyre(size_t k);
    // The look of button k as the chosen one, the others as not chosen.
    void MarkChosen(size_t k);
    void Show(bool shown);

    engine::Ptr<engine::ui::CanvasGroup> _group;
    engine::Ptr<Car::CarStateManager> _car;
    bool _started = false;
};

}  // namespace Racing
