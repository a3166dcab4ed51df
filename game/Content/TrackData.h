#pragma once
// TrackData: one circuit as authored: the closed centre line with its widths, the pit lane, the finish
// line, the grid, the pit-entry trigger, one pit box per grid slot and the barriers. Loaded from
// content at start and shared, read-only, for the whole run. The race builder turns it into splines,
// trigger volumes and colliders; nothing here is a scene object.
//
// World: +Y up, the track lies at height 0. A yaw is in degrees about +Y; yaw 0 faces +Z and positive
// yaw turns towards +X (clockwise seen from above).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/spline/Spline.h"

namespace Content {

// A position with a heading, for the grid slots and the pit boxes' stopping places.
struct Pose {
    engine::Vec3 Position{0.0f};
    float Yaw = 0.0f;

    engine::Quat Rotation() const;
    engine::Vec3 Forward() const;
};

// A box-shaped volume: a trigger (identified by its tag) or a barrier collider.
struct Box {
    engine::Vec3 Center{0.0f};
    // Full extents along the box's own right (x), up (y) and forward (z) axes.
    engine::Vec3 Size{1.0f};
    float Yaw = 0.0f;
};

struct TriggerVolume {
    Box Volume;
    // The tag the trigger is recognised by ("PitEntry", "PitBox").
    std::string Tag;
};

struct PitBoxData {
    // From the pit lane into the box, through the stopping place, and back to the pit lane. Its first
    // point lies on the pit lane just after the trigger; its last on the pit lane further down.
    std::vector<engine::SplinePoint> BoxSpline;
    // The index of the box-spline point at which the car stops; never the first or the last.
    int StopPoint = 1;
    // Where and how the car stands during the service; at height 0.
    Pose Stop;
    // On the pit lane, just before the box spline starts; tagged "PitBox".
    TriggerVolume Trigger;

    // A new open spline through BoxSpline; the stopping place is at its GetPointPercent(StopPoint).
    std::shared_ptr<engine::Spline> MakeBoxSpline() const;
};

// A barrier wall along a polyline: one collider per segment, outside the road.
struct BarrierRun {
    std::vector<engine::Vec3> Points;
    // A closed run also joins its last point to its first.
    bool Closed = false;
};

// What stands round a circuit for the look of it: a grandstand (rows rising away from the track
// behind its front, `Length` along the track), and how many trees are scattered, from which seed.
// Nothing of it has a collider.
struct Grandstand {
    Pose Place;  // the middle of its front row; its forward points away from the track
    float Length = 40.0f;
};
struct Scenery {
    int Trees = 160;
    int TreeSeed = 17;
    std::vector<Grandstand> Stands;
};

struct TrackData {
    // The content name races refer to; unique among tracks.
    std::string Name;
    // Shown to the player.
    std::string DisplayName;

    // The closed centre line, driven in point order; at least 4 points. A point's size is the full road
    // width there (a racing line keeps within 0.4 of it either side of the centre).
    std::vector<engine::SplinePoint> CentreLine;
    // The open pit-lane line from the pit entry to where it rejoins the track.
    std::vector<engine::SplinePoint> PitLane;
    // The finish line's percent on the centre-line spline (the track spline's own percent, as a
    // positioner holds it); away from the seam at 0 / 1.
    float FinishPercent = 0.5f;
    // Grid slots, pole position first, behind the finish line.
    std::vector<Pose> Grid;
    // Across the track before the pit lane starts; tagged "PitEntry".
    TriggerVolume PitEntry;
    // One per grid slot, in the same order: box k serves the driver of the car on slot-list entry k
    // of the race's field (the car/driver pairing, not the shuffled grid).
    std::vector<PitBoxData> PitBoxes;

    // The barrier walls and their common height and thickness. Their colliders go on the barrier
    // layer, which the cars' avoidance rays hit.
    float BarrierHeight = 1.0f;
    float BarrierThickness = 0.5f;
    std::vector<BarrierRun> Barriers;

    Content::Scenery Scenery;

    // One box per barrier segment, standing on the ground, centred on the segment.
    std::vector<Box> BarrierBoxes() const;

    // New splines for a race (each race owns its own): the closed centre line and the open pit lane,
    // both through their points, at the default sample rate.
    std::shared_ptr<engine::Spline> MakeTrackSpline() const;
    std::shared_ptr<engine::Spline> MakePitLaneSpline() const;
};

using TrackRef = std::shared_ptr<const TrackData>;

}  // namespace Content
