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
#include "engine/ui/RectTransform.h"
#include "game/Properties/TyrePropertiesSO.h"

namespace Scenes::hud {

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
