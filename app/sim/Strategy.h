#pragma once
// The player's race strategy as a short text, for the strategy lab and for single races:
//
//   START[/WHEN/COMPOUND[+repair]]...
//
// START and COMPOUND name compounds of the content (by name or alias, in any case); WHEN is "lapN",
// a stop at the end of lap N (lap 1 is the first after the start), or "N%", a stop once the tyre
// life has fallen below N percent; "+repair" has that stop repair the car. For example
//
//   medium                        medium tyres, no stop
//   soft/lap2/hard                soft, in at the end of lap 2 for hard
//   hard/25%/soft+repair          hard until a quarter of their life is left, then soft and a repair
//   soft/lap2/medium/lap4/soft    two stops

#include <string>

#include "game/Content/Catalog.h"
#include "game/Properties/RacePropertiesSO.h"
#include "game/Scenes/RaceSimulation.h"

namespace sim {

// Reads `text` for `race`. On a fault returns false with `error` saying what is wrong with which part
// (an unknown compound, a stop on the race's last lap or later, laps out of order, ...).
bool ParseStrategy(const std::string& text, const Content::Catalog& catalog,
                   const Properties::RacePropertiesSO& race, Scenes::PlayerStrategy& out, std::string& error);

// The strategy written back in the form above, with the content's compound names.
std::string StrategyText(const Scenes::PlayerStrategy& strategy);

}  // namespace sim
