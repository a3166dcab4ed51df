#pragma once
// The garage's three panels, each built under the garage canvas at its resting place off screen, with
// its frame (background, back button, title) and its camera. Used by BuildGarageCanvas.

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "game/Garage/Customize/CustomizePanel.h"
#include "game/Garage/Race/RacePanel.h"
#include "game/Garage/Upgrade/UpgradePanel.h"
#include "game/Scenes/GarageCanvas.h"

namespace Scenes {

Garage::Race::RacePanel& BuildRacePanel(engine::GameObject& canvas, const GarageContent& content,
                                        engine::VirtualCamera* camera);
Garage::Upgrade::UpgradePanel& BuildUpgradePanel(engine::GameObject& canvas, engine::VirtualCamera* camera);
Garage::Customize::CustomizePanel& BuildCustomizePanel(engine::GameObject& canvas,
                                                       const GarageContent& content,
                                                       engine::VirtualCamera* camera);

}  // namespace Scenes
