#pragma once
// GarageSet: the 3D garage the garage screen is drawn over: a pit garage with its floor, walls, tool
// chests, tyre stacks, a workbench and light panels, the display car on a slowly turning turntable,
// the display driver standing beside it, the sun that lights them, and the cameras: the garage's own
// view and one per panel, each framing what its panel is about beside the panel's place on screen.
// Everything lies under `garage` (hidden during a race, taking its light and cameras with it), far
// from where the races' tracks lie.

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

namespace Scenes {

struct GarageSetObjects {
    // The garage's own view, live while no panel is open.
    engine::VirtualCamera* HomeCam = nullptr;
    // The panels' views (disabled until their panel shows): the race list lies along the bottom of
    // the screen, the upgrades on the right, the customisation on the left.
    engine::VirtualCamera* RaceCam = nullptr;
    engine::VirtualCamera* UpgradeCam = nullptr;
    engine::VirtualCamera* CustomizeCam = nullptr;
    // The display car's body (its own material wears the livery) and the display driver figure.
    engine::MeshRenderer* DisplayBody = nullptr;
    engine::GameObject* DisplayDriver = nullptr;
};

GarageSetObjects BuildGarageSet(engine::Scene& scene, engine::GameObject& garage);

}  // namespace Scenes
