#pragma once
// PauseMenu: the builder of a race's pause (PauseView): the pause button in the race screen's top
// right corner, below the lap counter and clear of the standings, and the menu it opens over the
// whole race (resume, restart the race, back to the garage, and a place for the sound and haptics
// settings). Both sit on a canvas of their own above the race interface and below the game's cover,
// a child of the race copy, so they die with the race.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Scenes {

// Above the race interface (kRaceHudSortOrder) and its prompts, below the game's screen cover.
inline constexpr int kPauseSortOrder = 50;

// Builds the pause under `raceRoot` (the race copy's root) and returns its canvas object.
engine::GameObject& BuildPauseMenu(engine::Scene& scene, engine::GameObject& raceRoot);

}  // namespace Scenes
