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

// A polynomial in u of degree at most 5, by its coefficients from u^0 up.
struct Poly {
    int degree = 0;
    double c[6] = {};

    double At(double u) const {
        double v = c[degree];
        for (int k = degree - 1; k >= 0; --k) v = v * u + c[k];
        return v;
    }
    Poly Derivative() const {
        Poly d;
        d.degree = std::max(degree - 1, 0);
        for (int k = 1; k <= degree; ++k) d.c[k - 1] = double(k) * c[k];
        return d;
    }
};

// The root of f in [a, b], where f is monotone and fa = f(a), fb = f(b) have opposite signs: Newton
// steps from the secant's guess, falling back to bisection whenever a step would leave the bracket.
double MonotoneRoot(const Poly& f, const Poly& df, double a, double b, double fa, double fb) {
    const bool rising = fa < 0.0;
    double u = a - fa * (b - a) / (fb - fa);
    if (!(u > a && u < b)) u = 0.5 * (a + b);
    for (int i = 0; i < 100; ++i) {
        const double v = f.At(u);
        if (v == 0.0) break;
        if ((v < 0.0) == rising)
            a = u;
        else
            b = u;
        const double slope = df.At(u);
        double next = slope != 0.0 ? u - v / slope : 0.5 * (a + b);
        if (!(next > a && next < b)) next = 0.5 * (a + b);
        const double moved = std::abs(next - u);
        u = next;
        if (moved <= 1e-15 * std::max(1.0, std::abs(u)) || b - a <= 1e-15) break;
    }
    return u;
}

// The roots of f in [lo, hi], ascending. Between the roots of its derivative f is monotone, so each
// stretch between them holds at most one root: with vanishing top coefficients dropped first, a
// polynomial of degree n gives at most n + 1 (an end may count as a root where f is 0 there). A
// constant has none, even 0: the ends are always measured besides.
int Roots(Poly f, double lo, double hi, double* out) {
    while (f.degree > 0 && f.c[f.degree] == 0.0) --f.degree;
    if (f.degree == 0) return 0;
    const Poly df = f.Derivative();
    double cut[7];  // lo, at most 5 roots of a quartic, hi
    int cuts = 0;
    cut[cuts++] = lo;
    if (f.degree >= 2) cuts += Roots(df, lo, hi, cut + 1);
    cut[cuts++] = hi;
    int count = 0;
    double fa = f.At(lo);
    if (fa == 0.0) out[count++] = lo;
    for (int i = 0; i + 1 < cuts; ++i) {
        const double b = cut[i + 1];
        if (!(b > cut[i])) continue;
        const double fb = f.At(b);
        if (fb == 0.0)
            out[count++] = b;
        else if (fa != 0.0 && (fa < 0.0) != (fb < 0.0))
            out[count++] = MonotoneRoot(f, df, cut[i], b, fa, fb);
        fa = fb;
    }
    return count;
}

}  // namespace

double Cubic::NearestAnywhere(const DVec3& q, double u0, double u1, double& outDistSq) const {
    // Half the derivative of the squared distance, (p - q) . p', as a quintic in u: every interior
    // minimum is one of its roots.
    const DVec3 e = a - q;
    Poly slope;
    slope.degree = 5;
    slope.c[0] = glm::dot(e, b);
    slope.c[1] = 2.0 * glm::dot(e, c) + glm::dot(b, b);
    slope.c[2] = 3.0 * glm::dot(e, d) + 3.0 * glm::dot(b, c);
    slope.c[3] = 4.0 * glm::dot(b, d) + 2.0 * glm::dot(c, c);
    slope.c[4] = 5.0 * glm::dot(c, d);
    slope.c[5] = 3.0 * glm::dot(d, d);
    double candidates[8];  // at most 6 roots, and the ends
    int count = Roots(slope, u0, u1, candidates);
    candidates[count++] = u0;
    candidates[count++] = u1;
    double bestU = u0, bestSq = std::numeric_limits<double>::infinity();
    for (int i = 0; i < count; ++i) {
        const DVec3 diff = Position(candidates[i]) - q;
        const double dsq = glm::dot(diff, diff);
        if (dsq < bestSq) {
            bestSq = dsq;
            bestU = candidates[i];
        }
    }
    outDistSq = bestSq;
    return bestU;
}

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
    // A half bent round q can hide a second minimum from its probes: the search of every candidate
    // settles it. Its answer is taken only where it is clearly nearer, so that where the halves found
    // the minimum their answer stands as it is.
    double anywhereSq;
    const double anywhere = NearestAnywhere(q, u0, u1, anywhereSq);
    if (anywhereSq < best.distSq * (1.0 - 1e-9)) best = {anywhere, anywhereSq, 0.0};
    outDistSq = best.distSq;
    return best.u;
}

}  // namespace engine
