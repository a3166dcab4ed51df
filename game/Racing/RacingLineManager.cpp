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

// Normalise(q - p) and Normalise(p - q), to the bit (signs of zero included), with one root: the two
// differences are each other's negation, so their lengths are equal.
void Normalise2(const engine::Vec3& p, const engine::Vec3& q, engine::Vec3& towardsQ,
                engine::Vec3& towardsP) {
    const engine::Vec3 forward = q - p, back = p - q;
    const float len = glm::length(forward);
    const bool moves = len > 0.00001f;
    towardsQ = moves ? forward / len : engine::Vec3(0.0f);
    towardsP = moves ? back / len : engine::Vec3(0.0f);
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

    // Along every edge from P[i] to P[i + 1], the unit vectors both ways: each edge is measured once
    // a pass, for the two points at its ends.
    std::vector<engine::Vec3> ahead(P.size()), behind(P.size());
    for (int pass = 1; pass <= maxIterations; ++pass) {
        for (int i = 0; i < n; ++i) {
            const int next = (i + 1) % n;
            Normalise2(P[std::size_t(i)], P[std::size_t(next)], ahead[std::size_t(i)],
                       behind[std::size_t(next)]);
        }
        // Bend sweep: reads P only; offsets pushed by earlier points of this sweep are added to.
        for (int i = 0; i < n; ++i) {
            const int prev = (i + n - 1) % n;
            const int next = (i + 1) % n;
            const engine::Vec3 a = behind[std::size_t(i)];  // towards P[prev]
            const engine::Vec3 b = ahead[std::size_t(i)];   // towards P[next]
            const engine::Vec3 m = Normalise(a + b);  // towards the inside of the bend; zero on a straight
            const float d = glm::dot(m, right[std::size_t(i)]);
            O[std::size_t(i)] += d * _stepSize;
            O[std::size_t(next)] += _stepSize * d / -kNeighbourShare;
            O[std::size_t(prev)] += _stepSize * (-d) / kNeighbourShare;
        }
        // Placement sweep: the next pass starts from the clamped offsets.
        std::vector<engine::SplinePoint> points(P.size());
        for (int i = 0; i < n; ++i) {
            float& o = O[std::size_t(i)];
            o = std::clamp(o, -kMaxOffset, kMaxOffset);
            P[std::size_t(i)] = centre[std::size_t(i)] + right[std::size_t(i)] * (o * size[std::size_t(i)]);
            points[std::size_t(i)] = engine::SplinePoint(P[std::size_t(i)]);
        }

        auto line = std::make_shared<engine::Spline>(engine::SplineType::BSpline, kSampleRate);
        // Closed before the points go in, so that the curve is built once, from points handed over
        // rather than copied.
        line->SetClosed(true);
        line->SetPoints(std::move(points));
        _racingLines.emplace(pass, std::move(line));
    }
    _offsets = O;
}

}  // namespace Racing
