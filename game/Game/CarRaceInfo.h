#pragma once
// CarRaceInfo: a car's lap tracker. It counts the forward crossings of the finish line from where the
// car stands on the track spline, keeps the fraction of the current lap already covered, and carries
// the place and finished flag that the race writes. One per car object, beside its CarStateManager;
// bound to the track by Init at the start of the race and idle before that.
//
// A crossing counts only forwards and only when neither the previous nor the new track percent has
// wrapped past the spline's seam, so the finish line must sit away from the seam.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplinePositioner.h"

class CarRaceInfo : public engine::Component {
public:
    // The car's place in the standings, 1 for the leader; written by the race after every frame.
    engine::ReactiveProperty<int> Placement{0};
    // Forward crossings of the finish line since the start. With the grid behind the line the first
    // crossing starts lap 1; more than the race's lap count means the race distance is done.
    engine::ReactiveProperty<int> Lap{0};
    // The share of the current lap already covered, in [0, 1); 0 until the start.
    double LapPercent = 0.0;
    // Set only by the race, never back to false.
    engine::ReactiveProperty<bool> Finished{false};

    // Binds the car to the track and the finish line; called by the car's StartRace.
    void Init(std::shared_ptr<engine::Spline> track, engine::Ptr<engine::SplinePositioner> finish);

    // The standings comparison: positive when this car is further ahead than `other` (more laps, then
    // more of the current lap), 0 when level. An empty `other` and a finished car compare ahead.
    int CompareTo(const CarRaceInfo* other) const;
    // The same for any scene object; one that is not a lap tracker is a caller's fault and throws
    // std::invalid_argument("Object is not a CarRaceInfo").
    int CompareTo(const engine::Object* obj) const;

    // The track percent of the car's current position (0 before Init).
    double TrackPercent() const;
    // The track percent found by the last lap check (or by Init): where the car stood after the
    // last frame's updates.
    double LastTrackPercent() const { return _lastPercent; }
    bool IsBound() const { return static_cast<bool>(_track); }

protected:
    // Lap detection, after every frame's updates.
    void LateUpdate() override;

private:
    void OnLapCompleted();

    std::shared_ptr<engine::Spline> _track;
    engine::Ptr<engine::SplinePositioner> _finish;
    double _lastPercent = 0.0;
};
