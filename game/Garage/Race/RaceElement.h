#pragma once
// RaceElement: one card of the garage's race list: the race's icon, name, lap count and price, and a
// lock overlay with an unlock button while the race is locked. The unlock button is usable exactly
// while the player has the price (it follows the money live); unlocking pays once and is saved. The
// card's own button starts the race. Bound once, by the race panel; its subscriptions and handlers
// live with the card.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Properties/RacePropertiesSO.h"

namespace Garage::Race {

class RaceElement : public engine::Component {
public:
    // --- Authored.
    engine::Ptr<engine::ui::Image> _icon;
    engine::Ptr<engine::ui::Text> _name;
    engine::Ptr<engine::ui::Text> _laps;
    // Starts the race; the overlay covers it while the race is locked.
    engine::Ptr<engine::ui::Button> _race;
    engine::Ptr<engine::GameObject> _overlay;
    engine::Ptr<engine::ui::Text> _cost;
    engine::Ptr<engine::ui::Button> _unlock;

    // Fills the card from `race` and binds it to the money and its two buttons; `onRaceClicked` is what
    // the race button does after its click. A second call rebinds the card.
    void Init(Properties::RaceRef race, std::function<void()> onRaceClicked);

    const Properties::RaceRef& Race() const { return _raceDef; }

    // "3 LAPS"; "COST", a line break and "500$".
    static std::string LapsText(int laps);
    static std::string CostText(int cost);

private:
    void Unlock();

    Properties::RaceRef _raceDef;
    engine::Subscription _money;
    engine::Subscription _raceClick;
    engine::Subscription _unlockClick;
};

}  // namespace Garage::Race
