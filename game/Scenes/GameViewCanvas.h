#pragma once
// GameViewCanvas: the builder of the interface's top layer, drawn over the garage and every race: the
// GameView with the money counter (a pill with the amount and the money icon, top right), the coin
// that flies into it, and the full-screen cover that fades the switch between garage and race.
//
// In the garage the counter sits in the top-right corner; during a race it moves to the left edge,
// under the standings, clear of the panels and the buttons.
//
// Object paths a tester can rely on: "GameView/Overlay", "GameView/MoneyCounter/Money"; a coin in
// flight is "GameView/Coin".

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace Scenes {

// Where the money counter's pill stands (reference pixels).
inline constexpr engine::Vec2 kMoneyInGarage{-24.0f, -20.0f};
// In a race, from the canvas's top-left corner: under the standings of a full field of ten, above the
// player's car panel.
inline constexpr engine::Vec2 kMoneyInRace{24.0f, -624.0f};

// Builds the top layer as a canvas of `sortOrder` and returns it.
engine::GameObject& BuildGameViewCanvas(engine::Scene& scene, int sortOrder);

}  // namespace Scenes
