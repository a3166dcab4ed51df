#pragma once
// SplinePositioner: marks a fixed percent on a spline (the finish line on the track) and holds its
// object there, offset sideways and up, looking along the spline. It does not move on its own: it
// places the object whenever its spline, percent or offset is set, and on RebuildImmediate (after the
// spline's shape changed). Readers take its percent at every use, so a moved mark is seen at once.
// The spline is shared (std::shared_ptr) with the race objects that hold it.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/spline/Spline.h"

namespace engine {

class SplinePositioner : public Component {
public:
    const std::shared_ptr<Spline>& GetSpline() const { return spline_; }
    void SetSpline(std::shared_ptr<Spline> spline);
    // The marked percent, as the spline reads it (wrapped on a closed spline, clamped on an open one).
    double Percent() const { return percent_; }
    void SetPercent(double percent);
    // x along the sample's right, y along its up, in world units.
    Vec2 Offset() const { return offset_; }
    void SetOffset(const Vec2& offset);
    // Whether the object is turned to look along the spline. Default true.
    bool AppliesRotation() const { return applyRotation_; }
    void SetApplyRotation(bool on);

    // Places the object at the marked percent now.
    void RebuildImmediate();
    // The spline's sample at the marked percent (the empty sample without a spline).
    SplineSample CurrentSample() const;

private:
    std::shared_ptr<Spline> spline_;
    double percent_ = 0.0;
    Vec2 offset_{0.0f};
    bool applyRotation_ = true;
};

}  // namespace engine
