#pragma once
// The parts of the race interface, each built by its own file, and where they stand. Used only by the
// interface's builders (RaceHud.cpp and its siblings).
//
// Layout of the canvas (reference pixels; the canvas is 1080 high and 1920 or more wide):
//   top left      the standings
//   top middle    the start lights (only at the start), the radio, the qualifying lap's caption
//   top right     the pause button's place (kPauseSlot, left for the pause control), the race's name and
//                 lap counter beside it, the minimap's place (kMinimapSlot) under them
//   bottom left   the player's car: portrait, lap, tyres, fuel and damage
//   bottom right  the pit, boost and knock-out buttons; the pit stop's panels and timer above them
//   middle        the 3D view: the labels over the cars, the grid screen, the tutorial's cards

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "game/Properties/TyrePropertiesSO.h"

namespace Scenes::hud {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// The race screen's colours.
inline const engine::Color kPanel{0.05f, 0.07f, 0.11f, 0.86f};
inline const engine::Color kCard{0.08f, 0.10f, 0.15f, 0.92f};
inline const engine::Color kDark{0.14f, 0.15f, 0.18f, 1.0f};
inline const engine::Color kOrange{0.96f, 0.55f, 0.12f, 1.0f};
inline const engine::Color kRed{0.85f, 0.16f, 0.16f, 1.0f};
inline const engine::Color kAccent{0.09f, 0.55f, 0.95f, 1.0f};
inline const engine::Color kGreen{0.18f, 0.74f, 0.32f, 1.0f};
inline const engine::Color kDim{0.70f, 0.75f, 0.82f, 1.0f};
inline const engine::Color kInk{0.09f, 0.11f, 0.15f, 1.0f};

inline constexpr float kEdge = 24.0f;
inline constexpr float kPauseSize = 140.0f;
inline constexpr float kMinimapSize = 360.0f;
inline const engine::Vec2 kActionSize{210.0f, 176.0f};
inline const engine::Vec2 kPitSize{300.0f, 176.0f};
inline constexpr float kActionGap = 20.0f;
// The bottom of the pit stop's panels, above the buttons.
inline constexpr float kPanelsBottom = kEdge + 176.0f + 18.0f;

// What the labels over the cars keep off.
struct Blockers {
    std::vector<engine::ui::RectTransform*> elements;
    std::vector<engine::ui::RectTransform*> childrenOf;
};

// The player car panel with the action buttons, the pit stop's panels and the radio.
void BuildPlayerPanel(engine::GameObject& canvas, const std::vector<Properties::TyreRef>& tyres,
                      bool tutorial, Blockers& blockers);
// The grid screen and the qualifying lap's caption.
void BuildGridScreen(engine::GameObject& canvas, const std::vector<Properties::TyreRef>& tyres,
                     Blockers& blockers);
void BuildQualiBanner(engine::GameObject& canvas, Blockers& blockers);
// The tutorial's four prompt cards and their view.
void BuildTutorial(engine::GameObject& canvas, Blockers& blockers);

}  // namespace Scenes::hud
