#pragma once
// GarageCanvas: the builder of the garage's interface, drawn over the garage set: the top bar (the
// settings drawer and the title), the strip of panel buttons along the bottom (RACE, UPGRADES,
// CUSTOMIZE) and the three panels resting off screen until their button slides them in: the race
// list along the bottom, the upgrades on the right, the customisation on the left. The money counter
// is the game's top layer (GameView), above this canvas; the top right corner is left to it.
//
// Object paths a tester can rely on (under "GarageCanvas"): "Title"; "Strip/Race", "Strip/Upgrades",
// "Strip/Customize"; "Settings/Toggle", "Settings/Sound", "Settings/Haptic"; "Races/Back",
// "Races/Previous", "Races/Next", "Races/Viewport/Row/Card K" (K from 1) with its "Unlock";
// "Upgrades/Back", "Upgrades/Engine/Buy" (also Gearbox, Wing, Durability); "Customize/Back",
// "Customize/LiveryTab", "Customize/DriverTab", "Customize/Livery/Swatch K" and
// "Customize/Driver/Swatch K" (K from 1).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/Content/TrackData.h"
#include "game/Properties/DriverPropertiesSO.h"
#include "game/Properties/RacePropertiesSO.h"
#include "game/Scenes/GarageSet.h"

namespace Scenes {

struct GarageContent {
    // The races of the list, in the order of the game controller's race templates.
    std::vector<Properties::RaceRef> Races;
    // The track a race is held on, for its card's picture; null (or a null answer) leaves the card
    // without one.
    std::function<Content::TrackRef(const Properties::RacePropertiesSO&)> TrackOf;
    // The swatches: liveries (skin names) by livery id, driver colours by driver id.
    std::vector<std::string> Liveries;
    std::vector<Properties::DriverMaterial> DriverColors;
};

// Builds the canvas "GarageCanvas" at draw order `sortOrder`; the panels' cameras come from `set`.
engine::GameObject& BuildGarageCanvas(engine::Scene& scene, const GarageContent& content,
                                      const GarageSetObjects& set, int sortOrder);

}  // namespace Scenes
