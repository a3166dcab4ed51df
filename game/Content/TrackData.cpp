/*
 * Turns the authored circuit data into geometry a race can use. Barrier polylines become one yawed
 * box per usable segment, and point lists become splines, closed for the centre line and open for
 * the pit lane and boxes. Each call builds new objects and leaves the data unchanged.
 */
#include "game/Content/TrackData.h"

#include <cmath>

namespace Content {

engine::Quat Pose::Rotation() const { return engine::AngleAxis(Yaw, engine::Vec3(0.0f, 1.0f, 0.0f)); }

// Sine feeds x and cosine feeds z, so yaw 0 gives (0, 0, 1) and yaw 90 gives about (1, 0, 0).
engine::Vec3 Pose::Forward() const {
    const float r = Yaw * engine::kDeg2Rad;
    return engine::Vec3(std::sin(r), 0.0f, std::cos(r));
}

std::vector<Box> TrackData::BarrierBoxes() const {
    std::vector<Box> boxes;
    for (const BarrierRun& run : Barriers) {
        const std::size_t n = run.Points.size();
        if (n < 2) continue;
        // Four points give three segments when open and four when closed; the modulo below then
        // joins point 3 back to point 0.
        const std::size_t segments = run.Closed ? n : n - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            const engine::Vec3 a = run.Points[i];
            const engine::Vec3 b = run.Points[(i + 1) % n];
            const engine::Vec3 d = b - a;
            // Length is measured on the ground plane only, because the box is yawed but never
            // pitched. Nearly coincident points are skipped, as they give no usable heading.
            const float length = std::sqrt(d.x * d.x + d.z * d.z);
            if (length <= 1e-4f) continue;
            Box box;
            box.Center = (a + b) * 0.5f + engine::Vec3(0.0f, BarrierHeight * 0.5f, 0.0f);
            // A little longer than the segment so that neighbouring boxes close the corner between them.
            box.Size = engine::Vec3(BarrierThickness, BarrierHeight, length + BarrierThickness);
            // The inverse of Pose::Forward: d = (1, 0, 0) gives 90 degrees, turning the box's z
            // axis along the segment.
            box.Yaw = std::atan2(d.x, d.z) * engine::kRad2Deg;
            boxes.push_back(box);
        }
    }
    return boxes;
}

namespace {
std::shared_ptr<engine::Spline> MakeSpline(const std::vector<engine::SplinePoint>& points, bool closed) {
    auto spline = std::make_shared<engine::Spline>(engine::SplineType::PassThrough);
    spline->SetPoints(points);
    spline->SetClosed(closed);
    return spline;
}
}  // namespace

std::shared_ptr<engine::Spline> TrackData::MakeTrackSpline() const { return MakeSpline(CentreLine, true); }

std::shared_ptr<engine::Spline> TrackData::MakePitLaneSpline() const { return MakeSpline(PitLane, false); }

std::shared_ptr<engine::Spline> PitBoxData::MakeBoxSpline() const { return MakeSpline(BoxSpline, false); }

}  // namespace Content
