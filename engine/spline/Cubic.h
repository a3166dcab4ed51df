#pragma once
// Cubic: one piece of a spline as a cubic polynomial p(u) = a + b u + c u^2 + d u^3 over u in [0, 1],
// in double precision. Every spline type is turned into these pieces when its points are set, so that
// evaluation, arc length and nearest-point search are written once.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Math.h"

namespace engine {

using DVec3 = glm::dvec3;

struct Cubic {
    DVec3 a{0.0}, b{0.0}, c{0.0}, d{0.0};

    DVec3 Position(double u) const { return a + u * (b + u * (c + u * d)); }
    DVec3 Velocity(double u) const { return b + u * (2.0 * c + u * (3.0 * d)); }
    DVec3 Acceleration(double u) const { return 2.0 * c + u * (6.0 * d); }

    // The uniform cubic B-spline piece shaped by four consecutive control points; it starts at
    // (p0 + 4 p1 + p2) / 6 and ends at (p1 + 4 p2 + p3) / 6.
    static Cubic BSpline(const DVec3& p0, const DVec3& p1, const DVec3& p2, const DVec3& p3);
    // The centripetal Catmull-Rom piece from p1 to p2, with p0 and p3 as the neighbours that shape its
    // tangents. It never forms a cusp or a self-loop within the piece, even on unevenly spaced points.
    static Cubic CentripetalCatmullRom(const DVec3& p0, const DVec3& p1, const DVec3& p2, const DVec3& p3);
    // The Hermite piece from p1 (tangent m1) to p2 (tangent m2), tangents per unit of u.
    static Cubic Hermite(const DVec3& p1, const DVec3& m1, const DVec3& p2, const DVec3& m2);

    // The squared speed |p'(u)|^2, a quartic in u: what arc length integrates the root of.
    struct SpeedSq {
        double k0, k1, k2, k3, k4;
        double At(double u) const { return k0 + u * (k1 + u * (k2 + u * (k3 + u * k4))); }
    };
    SpeedSq SquaredSpeed() const;
    // Arc length over [u0, u1] (u0 <= u1), by five-point Gauss-Legendre quadrature: exact to rounding
    // for the short stretches the spline asks about. The second form takes the piece's squared speed,
    // so that a piece measured stretch by stretch expands it once; both give the same bits.
    double ArcLength(double u0, double u1) const { return ArcLength(SquaredSpeed(), u0, u1); }
    static double ArcLength(const SpeedSq& speedSq, double u0, double u1);
    // The quadrature's nodes on [-1, 1] and their weights, for measuring many stretches in one batch.
    static constexpr int kArcNodes = 5;
    static constexpr double kArcNode[kArcNodes] = {0.0, -0.5384693101056831, 0.5384693101056831,
                                                   -0.9061798459386640, 0.9061798459386640};
    static constexpr double kArcWeight[kArcNodes] = {
        0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891, 0.2369268850561891};
    // The u in [u0, u1] of the point nearest to q, and its squared distance. `reach` is a distance
    // within which the squared distance to the stretch is known to have a single minimum (see
    // UnimodalReach); queries that near are solved directly, others are searched in both halves of the
    // stretch and then among every point where the squared distance stops falling, so that a stretch
    // bent round q is not missed. Exact on any stretch.
    double Nearest(const DVec3& q, double u0, double u1, double reach, double& outDistSq) const;
    // The same by the exhaustive search alone: every root of the squared distance's derivative in
    // [u0, u1] and both ends are measured.
    double NearestAnywhere(const DVec3& q, double u0, double u1, double& outDistSq) const;
    // A distance within which any query has a single nearest point on a stretch [u0, u1]: there the
    // derivative of the squared distance, |p'|^2 + (p - q) . p'', cannot fall to 0. 0 when unknown.
    // Made from the stretch's width h = u1 - u0, the speeds |p'| at its ends and the larger |p''| at
    // its ends (|p''| is largest at an end, as p'' is linear).
    static double UnimodalReach(double h, double speed0, double speed1, double bend);
};

inline Cubic::SpeedSq Cubic::SquaredSpeed() const {
    // p' = b + 2c u + 3d u^2.
    return {glm::dot(b, b), 4.0 * glm::dot(b, c), 4.0 * glm::dot(c, c) + 6.0 * glm::dot(b, d),
            12.0 * glm::dot(c, d), 9.0 * glm::dot(d, d)};
}

inline double Cubic::ArcLength(const SpeedSq& speedSq, double u0, double u1) {
    const double half = 0.5 * (u1 - u0), mid = 0.5 * (u0 + u1);
    double sum = 0.0;
    // Rounding can take the expanded square a hair below 0 where the curve stands still.
    for (int g = 0; g < kArcNodes; ++g)
        sum += kArcWeight[g] * std::sqrt(std::max(speedSq.At(mid + half * kArcNode[g]), 0.0));
    return sum * half;
}

inline double Cubic::UnimodalReach(double h, double speed0, double speed1, double bend) {
    // |p'| can fall at most h |p''| over the stretch.
    const double slowest = 0.5 * (speed0 + speed1 - h * bend);
    // Every point of the stretch lies within the chord's reach of its ends plus the curve's stray
    // from its chord (h^2 / 8 |p''|); half the limit keeps well clear of rounding. Without any bend
    // (a straight stretch) a query at any distance has a single nearest point. Written without
    // branches, so that a loop over stretches runs several at a time.
    const double reach = 0.5 * slowest * slowest / (bend > 0.0 ? bend : 1.0) - h * h / 8.0 * bend;
    return slowest <= 0.0 ? 0.0
           : bend <= 0.0  ? std::numeric_limits<double>::infinity()
                          : std::max(reach, 0.0);
}

// A scalar cubic (the size along a piece).
struct Cubic1 {
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
    double At(double u) const { return a + u * (b + u * (c + u * d)); }
};

}  // namespace engine
