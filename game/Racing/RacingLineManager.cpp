#include "game/Racing/RacingLineManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Racing {

namespace {

constexpr float kMaxOffset = 0.4f;
// How much of a point's own push its neighbours take, the other way: 1 / 1.25 = 0.8.
constexpr float kNeighbourShare = 1.25f;

engine::Vec3 Normalise(const engine::Vec3& v) {
    const float len = glm::length(v);
    return len > 0.00001f ? v / len : engine::Vec3(0.0f);
}

}  // namespace

void RacingLineManager::Init(const engine::Spline& track, int maxIterations) {
    _maxIterations = maxIterations;
    _racingLines.clear();
    GenerateRacingLines(track, maxIterations);
}

std::shared_ptr<const engine::Spline> RacingLineManager::GetRacingLine(int quality) const {
    if (_racingLines.empty()) return nullptr;
    const auto it = _racingLines.find(std::clamp(quality, 1, _maxIterations));
    assert(it != _racingLines.end() && "every quality from 1 to the number of passes has a line");
    return it->second;
}

void RacingLineManager::GenerateRacingLines(const engine::Spline& track, int maxIterations) {
    const int n = track.PointCount();
    std::vector<engine::Vec3> P(static_cast<std::size_t>(n));
    std::vector<float> O(static_cast<std::size_t>(n), 0.0f);

    // The track's centre line at every control point: where it is, which way its right is and how
    // wide it is. These are the same in every pass, so they are read once.
    std::vector<engine::Vec3> centre(P.size()), right(P.size());
    std::vector<float> size(P.size());
    for (int i = 0; i < n; ++i) {
        const engine::SplineSample s = track.Evaluate(track.GetPointPercent(i));
        centre[std::size_t(i)] = s.position;
        right[std::size_t(i)] = s.right;
        size[std::size_t(i)] = track.GetPointSize(i);
        P[std::size_t(i)] = s.position;
    }
    _offsets = O;
    if (maxIterations < 1 || n == 0) return;

    std::vector<engine::SplinePoint> points(P.size());
    for (int pass = 1; pass <= maxIterations; ++pass) {
        // Bend sweep: reads P only; offsets pushed by earlier points of this sweep are added to.
        for (int i = 0; i < n; ++i) {
            const int prev = (i + n - 1) % n;
            const int next = (i + 1) % n;
            const engine::Vec3 a = Normalise(P[std::size_t(prev)] - P[std::size_t(i)]);
            const engine::Vec3 b = Normalise(P[std::size_t(next)] - P[std::size_t(i)]);
            const engine::Vec3 m = Normalise(a + b);  // towards the inside of the bend; zero on a straight
            const float d = glm::dot(m, right[std::size_t(i)]);
            O[std::size_t(i)] += d * _stepSize;
            O[std::size_t(next)] += _stepSize * d / -kNeighbourShare;
            O[std::size_t(prev)] += _stepSize * (-d) / kNeighbourShare;
        }
        // Placement sweep: the next pass starts from the clamped offsets.
        for (int i = 0; i < n; ++i) {
            float& o = O[std::size_t(i)];
            o = std::clamp(o, -kMaxOffset, kMaxOffset);
            P[std::size_t(i)] = centre[std::size_t(i)] + right[std::size_t(i)] * (o * size[std::size_t(i)]);
            points[std::size_t(i)] = engine::SplinePoint(P[std::size_t(i)]);
        }

        auto line = std::make_shared<engine::Spline>(engine::SplineType::BSpline, kSampleRate);
        // Closed before the points go in, so that the curve is built once.
        line->SetClosed(true);
        line->SetPoints(points);
        _racingLines.emplace(pass, std::move(line));
    }
    _offsets = O;
}

}  // namespace Racing
