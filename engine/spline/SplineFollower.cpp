/*
 * Turns speed and frame time into a distance, converts that to a new percent through the spline's
 * length table, and places the object on the sample there. Jumps go through SetPercent, which
 * clears the arrival and starts a new route. Advance updates the percent and places the object
 * before it calls any handler, so handlers see the finished step and may jump the follower
 * themselves.
 */
#include "engine/spline/SplineFollower.h"

#include <algorithm>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

void SplineFollower::SetSpline(std::shared_ptr<Spline> spline) {
    spline_ = std::move(spline);
    SetPercent(percent_);
}

void SplineFollower::SetPercent(double percent) {
    percent_ = spline_ ? spline_->NormalizePercent(percent) : std::clamp(percent, 0.0, 1.0);
    arrived_ = false;
    ++route_;
}

bool SplineFollower::IsFollowing() const {
    return follow_ && followSpeed_ != 0.0f && spline_ && spline_->PointCount() > 0 && IsActiveAndEnabled();
}

SplineSample SplineFollower::CurrentSample() const {
    return spline_ ? spline_->Evaluate(percent_) : SplineSample{};
}

void SplineFollower::RebuildImmediate() {
    if (spline_ && spline_->PointCount() > 0) Apply(*spline_);
}

void SplineFollower::Apply(const Spline& spline) {
    const SplineSample s = spline.Evaluate(percent_);
    transform().SetPosition(s.position + s.right * offset_.x + s.up * offset_.y);
    if (applyRotation_) transform().SetRotation(s.Rotation());
}

void SplineFollower::Update() {
    if (!spline_ || spline_->PointCount() == 0) return;
    const float dt = scene().clock().deltaTime;
    // With no motion this frame the object is still placed again, so a changed offset or spline
    // shape shows up.
    if (follow_ && followSpeed_ != 0.0f && dt > 0.0f)
        Advance(double(followSpeed_) * double(dt));
    else
        Apply(*spline_);
}

void SplineFollower::Advance(double distance) {
    if (!spline_ || spline_->PointCount() == 0) return;
    const std::shared_ptr<Spline> spline = spline_;  // a handler may replace or drop it
    const bool forward = distance >= 0.0;
    const double before = percent_;
    const double total = spline->Length();
    const double s0 = spline->DistanceAtPercent(before);
    const double s1 = s0 + distance;

    bool wrapped = false, arrived = false;
    if (spline->IsClosed()) {
        // On a loop of length 100, 10 units on from distance 95 gives s1 = 105: the seam is passed
        // and the follower lands at distance 5. Landing exactly on the seam counts as a pass going
        // forwards, but not going backwards, where s1 must drop below 0.
        wrapped = total > 0.0 && (s1 >= total || s1 < 0.0);
        percent_ = spline->PercentAtDistance(s1);
        arrived = wrapped;
    } else {
        // The ends are set as exact 1 and 0, so the test below does not hang on rounding in the
        // distance conversion.
        percent_ = s1 >= total ? 1.0 : (s1 <= 0.0 ? 0.0 : spline->PercentAtDistance(s1));
        const bool atEnd = forward ? percent_ >= 1.0 : percent_ <= 0.0;
        arrived = atEnd && !arrived_;
        arrived_ = atEnd;
    }
    Apply(*spline);

    const uint64_t route = route_;
    if (const auto& marks = spline->Triggers(); marks && !marks->Empty() && percent_ != before) {
        std::vector<uint64_t> passed;
        const double after = percent_;
        if (forward) {
            if (!wrapped) {
                marks->Collect(before, false, after, true, false, passed);
            } else {
                // Split at the seam: 1 is left out here and 0 is included below, so a mark on the
                // seam is collected once.
                marks->Collect(before, false, 1.0, false, false, passed);
                marks->Collect(0.0, true, after, true, false, passed);
            }
        } else {
            if (!wrapped) {
                marks->Collect(after, true, before, false, true, passed);
            } else {
                marks->Collect(0.0, true, before, false, true, passed);
                marks->Collect(after, true, 1.0, false, true, passed);
            }
        }
        const auto keep = marks;  // the list outlives a handler that drops the spline
        for (uint64_t id : passed) {
            keep->Call(id, *this);
            // A changed route means the handler jumped the follower; returning here also drops the
            // end event.
            if (route_ != route) return;
        }
    }
    if (arrived) onEndReached_.OnNext(forward ? 1.0 : 0.0);
}

}  // namespace engine
