/*
 * Hands each race card its definition and a click action that loads the race by position. The
 * order of the child cards therefore decides which race each one starts.
 */
#include "game/Garage/Race/RacePanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/Game/GameCore.h"
#include "game/Garage/Race/RaceElement.h"

namespace Garage::Race {

void RacePanel::Start() {
    const std::vector<RaceElement*> cards = GetComponentsInChildren<RaceElement>();
    if (cards.size() > _races.size())
        engine::Log::Error("RacePanel: " + std::to_string(cards.size()) + " race cards for " +
                           std::to_string(_races.size()) + " races; the extra cards stay empty.");
    // Stops at the shorter list: 5 cards and 3 races bind cards 0 to 2.
    for (size_t k = 0; k < cards.size() && k < _races.size(); ++k) {
        const int index = int(k);
        cards[k]->Init(_races[k], [index] { GameCore::Instance().LoadRace(index); });
    }
}

}  // namespace Garage::Race
