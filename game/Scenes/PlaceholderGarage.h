#pragma once
// PlaceholderGarage: the garage screen until the real one exists: shows the player's money and starts
// the first race from its RACE button. Built by the main scene on the garage's canvas.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace Scenes {

class PlaceholderGarage : public engine::Component {
public:
    // --- Authored.
    engine::Ptr<engine::ui::Text> _money;
    engine::Ptr<engine::ui::Button> _raceButton;
    int RaceIndex = 0;  // the race the button starts

    // The money as the game writes it: the amount, a space and the money icon.
    static std::string MoneyText(int amount);

protected:
    void Start() override;

private:
    engine::Subscription _moneySub;
};

}  // namespace Scenes
