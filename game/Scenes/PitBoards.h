#pragma once
// PitBoards: the name board over each pit box: the driver's short name in white on the driver's
// colour, hung above the front of the box's garage. A billboard, it always faces the camera, so the
// names read from the pit lane, the track and the box cameras alike.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "game/Properties/DriverPropertiesSO.h"
#include "game/Scenes/TrackBuilder.h"

namespace Scenes {

// Hangs a board over box k of `track` for `drivers[k]`, under `race`.
void BuildPitBoards(engine::GameObject& race, const TrackObjects& track,
                    const std::vector<Properties::DriverRef>& drivers);

// The board's picture for a driver: their colour behind their short name.
engine::TexturePtr PitBoardTexture(const Properties::DriverPropertiesSO& driver);

}  // namespace Scenes
