#pragma once
// The garage's three panels, each built under the garage canvas at its resting place off screen, with
// its frame (background, back button, title) and its camera. Used by BuildGarageCanvas.

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/Garage/Customize/CustomizePanel.h"
#include "game/Garage/Race/RacePanel.h"
#include "game/Garage/Upgrade/UpgradePanel.h"
#include "game/Scenes/GarageCanvas.h"

namespace Scenes {

namespace garage {
// The garage's colours.
inline const engine::Color kPanelColor{0.07f, 0.08f, 0.11f, 0.90f};
inline const engine::Color kCardColor{0.15f, 0.17f, 0.22f, 1.0f};
inline const engine::Color kRed{0.85f, 0.16f, 0.16f, 1.0f};
inline const engine::Color kGreen{0.16f, 0.66f, 0.36f, 1.0f};
inline const engine::Color kGold{0.98f, 0.77f, 0.18f, 1.0f};
inline const engine::Color kMuted{0.62f, 0.66f, 0.74f, 1.0f};
}  // namespace garage

Garage::Race::RacePanel& BuildRacePanel(engine::GameObject& canvas, const GarageContent& content,
                                        engine::VirtualCamera* camera);
Garage::Upgrade::UpgradePanel& BuildUpgradePanel(engine::GameObject& canvas, engine::VirtualCamera* camera);
Garage::Customize::CustomizePanel& BuildCustomizePanel(engine::GameObject& canvas,
                                                       const GarageContent& content,
                                                       engine::VirtualCamera* camera);

}  // namespace Scenes
