/*
 * Holds an object at a chosen percent of a spline without any per-frame update. Each setter stores
 * its value and ends in RebuildImmediate, so the object has moved by the time the call returns.
 */
#include "engine/spline/SplinePositioner.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

void SplinePositioner::SetSpline(std::shared_ptr<Spline> spline) {
    spline_ = std::move(spline);
    // Rereads the kept percent by the new spline's rules: 1 stays 1 on an open spline but becomes
    // 0 on a closed one.
    SetPercent(percent_);
}

void SplinePositioner::SetPercent(double percent) {
    percent_ = spline_ ? spline_->NormalizePercent(percent) : std::clamp(percent, 0.0, 1.0);
    RebuildImmediate();
}

void SplinePositioner::SetOffset(const Vec2& offset) {
    offset_ = offset;
    RebuildImmediate();
}

void SplinePositioner::SetApplyRotation(bool on) {
    applyRotation_ = on;
    RebuildImmediate();
}

SplineSample SplinePositioner::CurrentSample() const {
    return spline_ ? spline_->Evaluate(percent_) : SplineSample{};
}

void SplinePositioner::RebuildImmediate() {
    if (!spline_ || spline_->PointCount() == 0) return;
    const SplineSample s = spline_->Evaluate(percent_);
    transform().SetPosition(s.position + s.right * offset_.x + s.up * offset_.y);
    if (applyRotation_) transform().SetRotation(s.Rotation());
}

}  // namespace engine
