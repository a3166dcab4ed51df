#pragma once
// ResultScreens: the builders of the two screens that close a race, under the race interface's
// canvas: the player's place pop-up (a banner that springs in over the finish) and the results table
// (one row per car with place, portrait and name, the prize, the continue button), which waits below
// the screen until it slides in.
//
// Object paths a tester can rely on, under the race interface: "PlayerResultView/Place",
// "ResultView/Prize/Reward", "ResultView/Continue".

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Scenes {

// Builds both screens on `canvas`, the race interface. The table is sized for the race's field: the
// cars under the canvas's parent (the race copy), or ten when none are there yet.
void BuildResults(engine::GameObject& canvas);

// One row of the results table, made loose in `scene` (the table parents it).
engine::GameObject& BuildResultRow(engine::Scene& scene);

}  // namespace Scenes
