#pragma once
// RaceHud: the builder of a race's interface: the lap counter, the standings, the player car panel with
// its pit, boost and knock-out buttons and the driver's radio, the start lights, the qualifying lap's
// caption, the grid screen, the player's place pop-up, the results table, the labels over the cars
// and, in the tutorial, its prompts. Everything is made under one canvas, a child of the race copy, so
// it dies with the race. Where each part stands: RaceHudParts.h.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/Properties/TyrePropertiesSO.h"

namespace Scenes {

// The race interface's canvas sits above the 3D view and below the game's overlay.
inline constexpr int kRaceHudSortOrder = 10;

// Builds the race interface under `parent`. `tyres` are the compounds the grid screen and the pit
// button offer, in display order. The tutorial's interface has the prompts, and its pit, boost and
// knock-out buttons wait hidden until their prompts reveal them. Returns the canvas object.
engine::GameObject& BuildRaceHud(engine::Scene& scene, engine::GameObject& parent,
                                 const std::vector<Properties::TyreRef>& tyres, bool tutorial = false);

// Gives `car` its label: a CarHUD on a child of the car, whose widgets sit in the race interface
// `hud` (the object BuildRaceHud returned). Makes the portrait of the car's driver known, too.
void BuildCarLabel(engine::GameObject& car, engine::GameObject& hud);

}  // namespace Scenes
