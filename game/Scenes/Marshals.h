#pragma once
// Marshals: the builders of the trackside marshals, jointed figures in high-visibility vests with a
// yellow flag (Racing::TrackMarshal): one at the outside of each of a track's sharpest bends and one
// at the finish line, where the ground beside the track is clear of the road, the pit lane, its
// boxes and the walls. A car that spins out near a marshal knocks the figure over.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "game/Scenes/TrackBuilder.h"

namespace Racing::Car {
class CarStateManager;
}

namespace Scenes {

// Places the marshals of `track` under the race copy `race`, watching `cars`.
void BuildMarshals(engine::GameObject& race, const TrackObjects& track,
                   const std::vector<Racing::Car::CarStateManager*>& cars);

// One marshal standing at `position` (feet on the ground there) facing along `facing`, with the
// patch of ground it falls on; its figure ("Marshal/Figure") carries the ragdoll, switched off.
engine::GameObject& BuildMarshalFigure(engine::Scene& scene, engine::GameObject* parent,
                                       const engine::Vec3& position, const engine::Vec3& facing);

}  // namespace Scenes
