/*
 * Samples a track's spline at even fractions of the lap, drops the height, and hands the points to
 * a race card's outline with the finish line's place and sideways direction.
 */
#include "game/Scenes/RaceIcons.h"

#include <vector>

namespace Scenes {

void ShowTrackOutline(Garage::Race::TrackOutline& outline, const Content::TrackData& track) {
    constexpr int kPoints = 96;
    const std::shared_ptr<engine::Spline> spline = track.MakeTrackSpline();
    std::vector<engine::Vec2> points;
    points.reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        // The last sample is at 95/96 of the lap, so the starting point is not repeated at the
        // end.
        const engine::Vec3 p = spline->EvaluatePosition(double(i) / double(kPoints));
        points.emplace_back(p.x, p.z);
    }
    const engine::SplineSample finish = spline->Evaluate(track.FinishPercent);
    outline.SetOutline(std::move(points), engine::Vec2(finish.position.x, finish.position.z),
                       engine::Vec2(finish.right.x, finish.right.z));
}

}  // namespace Scenes
