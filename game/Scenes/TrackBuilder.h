#pragma once
// TrackBuilder: turns one track of the content into the scene objects a race runs on — the object
// that holds the track and pit-lane splines, the finish line's positioner, the grid slots, the
// "PitEntry" trigger, one pit box site per box (its "PitBox" trigger, box spline and stopping place)
// and the barrier colliders on the barrier layer, which the cars' avoidance rays hit. Under "Looks" it
// adds what is only drawn: the road with its kerbs and verges, the pit lane, a garage per box, the
// barrier walls, grass, trees clear of the road and the sun.
//
// Everything is made under one root object ("Track"); destroying it destroys them all. Each build
// makes its own splines, so two races never share (or bend) each other's track.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplinePositioner.h"
#include "game/Content/TrackData.h"

namespace Scenes {

// The layer of the barrier walls, named "Barrier".
inline constexpr int kBarrierLayer = 9;
inline constexpr const char* kBarrierLayerName = "Barrier";
// How far a barrier collider may stray from the authored wall line: straight stretches of a wall are
// merged into long boxes, to within this many world units.
inline constexpr float kWallTolerance = 0.1f;
// Names the game's layers (the cars' and the barriers'); harmless to call again.
void NameGameLayers();

// Where one pit box stands: the object that carries its "PitBox" trigger (the box's service goes on
// this object), the path from the lane through the box and the stopping place.
struct PitBoxSite {
    engine::Ptr<engine::GameObject> Object;
    std::shared_ptr<engine::Spline> BoxSpline;
    // The stopping place's percent on BoxSpline.
    double StopPercent = 0.0;
    engine::Ptr<engine::Transform> Stop;
};

// The built track, on its root object: what the race set-up reads.
class TrackObjects : public engine::Component {
public:
    Content::TrackRef Data;
    std::shared_ptr<engine::Spline> Track;    // closed centre line; a point's size is the road width
    std::shared_ptr<engine::Spline> PitLane;  // open, from the pit entry to where it rejoins
    engine::Ptr<engine::SplinePositioner> Finish;
    // Pole position first.
    std::vector<engine::Ptr<engine::Transform>> GridPositions;
    engine::Ptr<engine::GameObject> PitEntry;
    // In the content's order: box k serves the k-th car of the race's field.
    std::vector<PitBoxSite> PitBoxes;
    engine::Ptr<engine::GameObject> Barriers;
};

// Builds the track's objects now, under `parent` if given.
TrackObjects& BuildTrack(engine::Scene& scene, const Content::TrackRef& track, engine::GameObject* parent = nullptr);
// The same as a template, for Scene::Instantiate.
engine::Template TrackTemplate(Content::TrackRef track);

}  // namespace Scenes
