#pragma once
// RacePanel: the garage panel that lists the races, one card per race: card k shows race k of `_races`
// and starts race k of the game controller's list. The cards are bound when the panel first runs.

#include <vector>

#include "game/Garage/PanelBase.h"
#include "game/Properties/RacePropertiesSO.h"

namespace Garage::Race {

class RacePanel : public PanelBase {
public:
    // --- Authored: the races in card order, the same order as the game controller's race templates.
    std::vector<Properties::RaceRef> _races;

protected:
    void Start() override;
};

}  // namespace Garage::Race
