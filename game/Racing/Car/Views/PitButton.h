#pragma once
// PitButton: the player's pit stop control: one button that requests a stop, shows that one is
// requested and cancels it, with two selection panels that open from it (the compound, then whether to
// repair), and a timer panel that shows what the crew is doing and how long the stop takes. Bound once
// per race to the player's car by the player car panel; everything it shows comes from the car's pit
// values and everything it does goes through SetPitStop and CancelPitStop. Its subscriptions, stream
// and fades live with the view.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/Racing/Car/PitStatus.h"
#include "game/Racing/Car/Views/TyreButton.h"

namespace Racing::Car {
class CarStateManager;
}

namespace Racing::Car::Views {

class PitButton : public engine::Component {
public:
    // --- Authored.
    engine::ui::Sprite _redSprite;
    engine::ui::Sprite _orangeSprite;
    engine::Ptr<engine::GameObject> _repairIndicator;
    engine::Ptr<engine::GameObject> _tyreIndicator;
    engine::Ptr<engine::ui::Image> _tyreIndicatorIcon;
    engine::Ptr<engine::GameObject> _tyreSelection;
    std::vector<TyreButton> _tyreButtons;
    engine::Ptr<engine::GameObject> _repairSelection;
    engine::Ptr<engine::ui::Button> _repairButton;
    engine::Ptr<engine::ui::Button> _noRepairButton;
    engine::Ptr<engine::ui::Text> _pitTimer;
    engine::Ptr<engine::ui::Text> _pitInfo;
    // Holds the timer and info labels; alpha 1 shows them, 0 hides them. Starts at 0.
    engine::Ptr<engine::ui::CanvasGroup> _timerCG;

    // Follows the player's `car` and installs the tap handlers. Called once per race.
    void Bind(CarStateManager& car);
    // Runs the button's tap as a tap would, unless a selection panel is already open.
    void ForceOpen();

    // Seconds since the current stop's service started.
    float PitTime() const { return _pitTime; }
    bool SelectionOpen() const;

protected:
    void Awake() override;

private:
    void OnPitTap();
    void OnTyreTap(int k);
    void OnRepairChoice(bool repair);
    void ShowStatus(PitStatus status);
    void ShowService(InPitStatus status);
    void SetLook(bool red, const char* caption);

    engine::Ptr<engine::ui::Button> _pitButton;
    engine::Ptr<engine::ui::Text> _pitText;
    engine::Ptr<CarStateManager> _car;
    float _pitTime = 0.0f;
    int _curTyreSelection = 0;
    engine::Subscription _counting;
};

}  // namespace Racing::Car::Views
