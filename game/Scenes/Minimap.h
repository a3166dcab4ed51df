#pragma once
// Minimap: the builder of the race screen's minimap: the circuit drawn from above (UISpline over a
// light mesh of the track's road surface, made for it) on a dark card in the top-right corner, a
// dot per car (UICarDot), the player's larger and ringed in white on top of the others with a slowly
// pulsing beacon, a quickly pulsing yellow warning round any car that spins out, and the finish line
// marked with a flag.
//
// The card fits the race screen's place for it on every landscape screen from 16:9 to a phone's 2.2:1:
// under the pause button, clear of the lap counter and the action buttons. A track wider than deep
// gives a wide, low card; a deep one a narrow, tall card, both hugging the screen's right edge.
//
// Object paths a tester can rely on, under the race interface: "Minimap" (the card), "Minimap/Map"
// (the UISpline), "Minimap/Map/Dot <car name>" and "Minimap/Map/Finish".

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace Scenes {

// The room the card may take, from the canvas's top-right corner (reference pixels): the race
// interface's place for it, under the pause button, right of the race's lap counter.
inline constexpr engine::Vec2 kMinimapCorner{-24.0f, -(24.0f + 140.0f + 16.0f)};
inline constexpr engine::Vec2 kMinimapRoom{360.0f, 360.0f};

// Builds the minimap on `hud`, the race interface under the race copy; its track and cars are the
// race copy's. Without a track in the race copy nothing is built.
void BuildMinimap(engine::GameObject& hud);

}  // namespace Scenes
