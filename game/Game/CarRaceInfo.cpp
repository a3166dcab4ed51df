/*
 * Follows a car along the track spline by projecting its position each frame, starting from the
 * previous percent. Init binds track and finish line; LateUpdate then compares old and new
 * percents to count laps and refreshes the lap share, which CompareTo uses to rank cars on equal
 * laps.
 */
#include "game/Game/CarRaceInfo.h"

#include <stdexcept>

#include "engine/core/Transform.h"

void CarRaceInfo::Init(std::shared_ptr<engine::Spline> track, engine::Ptr<engine::SplinePositioner> finish) {
    _track = std::move(track);
    _finish = std::move(finish);
    _lastPercent = TrackPercent();
}

// The car has moved on by one frame since the last check: the nearest point is found from there.
double CarRaceInfo::TrackPercent() const {
    return _track ? _track->ProjectNear(transform().Position(), _lastPercent) : 0.0;
}

void CarRaceInfo::LateUpdate() {
    if (!_track) return;
    const engine::SplinePositioner* finish = _finish.get();
    if (!finish) return;
    const double p = TrackPercent();
    const double f = finish->Percent();
    if (p > f && f > _lastPercent) OnLapCompleted();
    // Replaced only now, because the projection and the crossing test above both need the previous
    // frame's value.
    _lastPercent = p;
    LapPercent = p - f;
    // With the finish at 0.5, a car at 0.3 gives -0.2, which wraps to 0.8 of the lap.
    if (LapPercent < 0.0) LapPercent += 1.0;
}

void CarRaceInfo::OnLapCompleted() { Lap.SetValue(Lap.Value() + 1); }

int CarRaceInfo::CompareTo(const CarRaceInfo* other) const {
    if (!other) return 1;
    if (Finished.Value()) return 1;
    // The difference of two tests yields 1, 0 or -1: shares of 0.4 against 0.7 give 0 - 1 = -1.
    if (Lap.Value() == other->Lap.Value()) return (LapPercent > other->LapPercent) - (LapPercent < other->LapPercent);
    return (Lap.Value() > other->Lap.Value()) - (Lap.Value() < other->Lap.Value());
}

int CarRaceInfo::CompareTo(const engine::Object* obj) const {
    // Tested before the cast, so a null argument compares as behind instead of throwing.
    if (!obj) return 1;
    const auto* other = dynamic_cast<const CarRaceInfo*>(obj);
    if (!other) throw std::invalid_argument("Object is not a CarRaceInfo");
    return CompareTo(other);
}
