#pragma once
// Shapes the spline tests share, and slow reference answers to check the fast ones against.

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/spline/Spline.h"

namespace splinetest {

using engine::Spline;
using engine::SplinePoint;
using engine::SplineType;
using engine::Vec3;

// A circle of `count` points, anticlockwise seen from above (+X towards +Z).
inline std::vector<SplinePoint> CirclePoints(int count, float radius) {
    std::vector<SplinePoint> pts;
    for (int i = 0; i < count; ++i) {
        const double a = 2.0 * std::numbers::pi * i / count;
        pts.emplace_back(Vec3(float(radius * std::cos(a)), 0.0f, float(radius * std::sin(a))), 4.0f);
    }
    return pts;
}

// A track-like loop, driven clockwise seen from above: a long straight, a sweeping bend, and a
// hairpin whose two legs run 6 units apart for 50 units, then a return along the bottom. Sizes vary.
inline std::vector<SplinePoint> HairpinTrackPoints() {
    const float xy[][2] = {
        {0, 0},    {0, 40},   {0, 80},   {8, 108},    {30, 120}, {52, 110}, {60, 90},  // straight, bend
        {60, 70},  {60, 50},  {61, 42},  {63, 39.5f}, {65, 42},  {66, 50},  {66, 70},  // hairpin
        {66, 90},  {74, 112}, {96, 118}, {112, 100},  {114, 60}, {108, 20}, {90, -6},  // far side
        {60, -14}, {30, -14}, {8, -10},                                                // return
    };
    std::vector<SplinePoint> pts;
    int i = 0;
    for (const auto& p : xy) pts.emplace_back(Vec3(p[0], 0.0f, p[1]), 8.0f + float(i++ % 5));
    return pts;
}

inline std::shared_ptr<Spline> Make(SplineType type, std::vector<SplinePoint> pts, bool closed,
                                    int rate = 10) {
    auto s = std::make_shared<Spline>(type, rate);
    s->SetPoints(std::move(pts));
    s->SetClosed(closed);
    return s;
}

inline double DistSq(const Vec3& a, const Vec3& b) {
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// The nearest point by a dense scan of the range, refined by golden-section search around the best
// scanned point. Slow; only for checking.
class ReferenceProjector {
public:
    ReferenceProjector(const Spline& s, double from = 0.0, double to = 1.0, int scan = 4000) : s_(s) {
        for (int i = 0; i <= scan; ++i) {
            const double p = from + (to - from) * i / scan;
            table_.push_back({p, s.EvaluatePosition(p)});
        }
    }
    double Project(const Vec3& q) const {
        size_t best = 0;
        double bestSq = DistSq(table_[0].position, q);
        for (size_t i = 1; i < table_.size(); ++i) {
            const double d = DistSq(table_[i].position, q);
            if (d < bestSq) {
                bestSq = d;
                best = i;
            }
        }
        double lo = table_[best == 0 ? 0 : best - 1].percent;
        double hi = table_[std::min(best + 1, table_.size() - 1)].percent;
        const double g = (std::sqrt(5.0) - 1.0) / 2.0;
        for (int i = 0; i < 80; ++i) {
            const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
            if (DistSq(s_.EvaluatePosition(a), q) < DistSq(s_.EvaluatePosition(b), q))
                hi = b;
            else
                lo = a;
        }
        const double p = 0.5 * (lo + hi);
        return DistSq(s_.EvaluatePosition(p), q) < bestSq ? p : table_[best].percent;
    }

private:
    struct Entry {
        double percent;
        Vec3 position;
    };
    const Spline& s_;
    std::vector<Entry> table_;
};

inline double ReferenceProject(const Spline& s, const Vec3& q, double from = 0.0, double to = 1.0) {
    return ReferenceProjector(s, from, to).Project(q);
}

// Length as the sum of a fine polyline's chords, with Richardson's step to cancel its leading error.
inline double ReferenceLength(const Spline& s, double from, double to, int steps = 20000) {
    auto chords = [&](int n) {
        double sum = 0.0;
        Vec3 prev = s.EvaluatePosition(from);
        for (int i = 1; i <= n; ++i) {
            const Vec3 cur = s.EvaluatePosition(from + (to - from) * i / n);
            sum += std::sqrt(DistSq(prev, cur));
            prev = cur;
        }
        return sum;
    };
    const double coarse = chords(steps / 2), fine = chords(steps);
    return fine + (fine - coarse) / 3.0;
}

}  // namespace splinetest
