/*
 * Binds the garage's two widgets when it starts: the money label follows the profile's balance
 * through a held subscription, and the button loads the race whose index was set at that moment.
 */
#include "game/Scenes/PlaceholderGarage.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Game/GameCore.h"

namespace Scenes {

std::string PlaceholderGarage::MoneyText(int amount) {
    return std::to_string(amount) + " <sprite=0>";
}

void PlaceholderGarage::Start() {
    _moneySub = GameCore::Profile().Money.Subscribe([this](const int& money) {
        if (auto* label = _money.get()) label->SetText(MoneyText(money));
    });
    if (auto* button = _raceButton.get()) {
        const int race = RaceIndex;
        button->AddListener([race] { GameCore::Instance().LoadRace(race); });
    }
}

}  // namespace Scenes
