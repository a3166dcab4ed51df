#pragma once
// GarageScreen: the whole garage of the main scene: the 3D set (hidden with its object during a race),
// its interface canvas, and the ResourceManager that deals the chosen livery and driver colour out to
// the catalog's car and driver definitions. The display car and driver wear the choice too.
//
// The garage offers the first six liveries of the catalog's cars and the first six colours of its
// drivers (fewer when the catalog has fewer).

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/Content/Catalog.h"
#include "game/Properties/RacePropertiesSO.h"

namespace Scenes {

inline constexpr int kGarageChoices = 6;

struct GarageObjects {
    engine::GameObject* Set = nullptr;
    engine::GameObject* Canvas = nullptr;
};

// `races` are the race list's races, in the game controller's order.
GarageObjects BuildGarage(engine::Scene& scene, const Content::Catalog& catalog,
                          std::vector<Properties::RaceRef> races, int sortOrder);

}  // namespace Scenes
