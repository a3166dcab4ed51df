#pragma once
// PitCrew: the base of a pit box's crew figures: the meshes that wear the driver's colour.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "game/Properties/DriverPropertiesSO.h"

namespace Racing::Pit {

class PitCrew : public engine::Component {
public:
    // --- Authored: the figure's meshes.
    std::vector<engine::Ptr<engine::MeshRenderer>> _rends;

    // Dresses every mesh of the figure in `mat`.
    void SetMaterial(const Properties::DriverMaterial& mat);
};

}  // namespace Racing::Pit
