#include "engine/spline/Cubic.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Cubic Cubic::BSpline(const DVec3& p0, const DVec3& p1, const DVec3& p2, const DVec3& p3) {
    Cubic k;
    k.a = (p0 + 4.0 * p1 + p2) / 6.0;
    k.b = (p2 - p0) / 2.0;
    k.c = (p0 - 2.0 * p1 + p2) / 2.0;
    k.d = (-p0 + 3.0 * p1 - 3.0 * p2 + p3) / 6.0;
    return k;
}

Cubic Cubic::Hermite(const DVec3& p1, const DVec3& m1, const DVec3& p2, const DVec3& m2) {
    Cubic k;
    k.a = p1;
    k.b = m1;
    k.c = -3.0 * p1 - 2.0 * m1 + 3.0 * p2 - m2;
    k.d = 2.0 * p1 + m1 - 2.0 * p2 + m2;
    return k;
}

Cubic Cubic::CentripetalCatmullRom(const DVec3& q0, const DVec3& p1, const DVec3& p2, const DVec3& q3) {
    // Knot spacing is the square root of the chord length. Coincident points would make a spacing of 0;
    // a neighbour that coincides with its end point is replaced by the mirror of the other end, which
    // gives the piece the direction of its own chord there.
    constexpr double kTiny = 1e-9;
    const double d12 = std::sqrt(glm::length(p2 - p1));
    if (d12 < kTiny) return Hermite(p1, DVec3(0.0), p2, DVec3(0.0));
    DVec3 p0 = q0, p3 = q3;
    double d01 = std::sqrt(glm::length(p1 - p0));
    if (d01 < kTiny) {
        p0 = 2.0 * p1 - p2;
        d01 = d12;
    }
    double d23 = std::sqrt(glm::length(p3 - p2));
    if (d23 < kTiny) {
        p3 = 2.0 * p2 - p1;
        d23 = d12;
    }
    const DVec3 m1 = d12 * ((p1 - p0) / d01 - (p2 - p0) / (d01 + d12) + (p2 - p1) / d12);
    const DVec3 m2 = d12 * ((p2 - p1) / d12 - (p3 - p1) / (d12 + d23) + (p3 - p2) / d23);
    return Hermite(p1, m1, p2, m2);
}

namespace {

// Where the curve is at u, and half the derivative of its squared distance to q there: (p - q) . p',
// negative while the curve approaches q.
struct Probe {
    double u, distSq, slope;
};
Probe At(const Cubic& k, const DVec3& q, double u) {
    const DVec3 diff = k.Position(u) - q;
    return {u, glm::dot(diff, diff), glm::dot(diff, k.Velocity(u))};
}

// The root of the slope between lo and hi, where the slope goes from negative to positive: Newton
// steps from the secant's guess, falling back to bisection whenever a step would leave the bracket.
double SolveMinimum(const Cubic& k, const DVec3& q, Probe lo, Probe hi) {
    double a = lo.u, b = hi.u;
    double u = a - lo.slope * (b - a) / (hi.slope - lo.slope);
    if (!(u > a && u < b)) u = 0.5 * (a + b);
    for (int i = 0; i < 50; ++i) {
        const DVec3 diff = k.Position(u) - q;
        const DVec3 vel = k.Velocity(u);
        const double g = glm::dot(diff, vel);
        if (g == 0.0) break;
        if (g < 0.0)
            a = u;
        else
            b = u;
        const double dg = glm::dot(vel, vel) + glm::dot(diff, k.Acceleration(u));
        double next = dg > 0.0 ? u - g / dg : 0.5 * (a + b);
        if (!(next > a && next < b)) next = 0.5 * (a + b);
        const double moved = std::abs(next - u);
        u = next;
        if (moved <= 1e-14 * std::max(1.0, std::abs(u)) || b - a <= 1e-15) break;
    }
    return u;
}

}  // namespace

double Cubic::Nearest(const DVec3& q, double u0, double u1, double reach, double& outDistSq) const {
    const Probe p0 = At(*this, q, u0);
    if (u1 <= u0) {
        outDistSq = p0.distSq;
        return u0;
    }
    const Probe p2 = At(*this, q, u1);
    Probe best = p0.distSq <= p2.distSq ? p0 : p2;
    if (std::max(p0.distSq, p2.distSq) < reach * reach) {
        // A single minimum: at an end unless the slope turns from negative to positive inside.
        if (p0.slope < 0.0 && p2.slope > 0.0) {
            const double u = SolveMinimum(*this, q, p0, p2);
            const DVec3 diff = Position(u) - q;
            const double dsq = glm::dot(diff, diff);
            if (dsq < best.distSq) best = {u, dsq, 0.0};
        }
        outDistSq = best.distSq;
        return best.u;
    }
    // Look for an interior minimum in each half.
    const Probe p1 = At(*this, q, 0.5 * (u0 + u1));
    if (p1.distSq < best.distSq) best = p1;
    const Probe probes[3] = {p0, p1, p2};
    for (int h = 0; h < 2; ++h) {
        if (probes[h].slope < 0.0 && probes[h + 1].slope > 0.0) {
            const double u = SolveMinimum(*this, q, probes[h], probes[h + 1]);
            const DVec3 diff = Position(u) - q;
            const double dsq = glm::dot(diff, diff);
            if (dsq < best.distSq) best = {u, dsq, 0.0};
        }
    }
    outDistSq = best.distSq;
    return best.u;
}

}  // namespace engine
