#pragma once
// Cubic: one piece of a spline as a cubic polynomial p(u) = a + b u + c u^2 + d u^3 over u in [0, 1],
// in double precision. Every spline type is turned into these pieces when its points are set, so that
// evaluation, bounds, arc length and nearest-point search are written once.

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

    // Where each coordinate turns inside the piece (0 < u < 1): the roots of its derivative, with the
    // coordinate there. A stretch's exact bounds are the box of its ends widened by the turns inside
    // it, so a piece cut into many stretches solves for its turns once.
    struct Turns {
        int count[3] = {0, 0, 0};
        double u[3][2] = {};
        double value[3][2] = {};

        // Widens the box of the ends of the stretch (u0, u1) (0 <= u0 <= u1 <= 1) to its exact bounds.
        void Widen(double u0, double u1, DVec3& lo, DVec3& hi) const;
    };
    Turns FindTurns() const;
    // Exact axis-aligned bounds of the curve over [u0, u1], within the piece (0 <= u0 <= u1 <= 1).
    void Bounds(double u0, double u1, DVec3& lo, DVec3& hi) const;
    // Arc length over [u0, u1] (u0 <= u1), by five-point Gauss-Legendre quadrature: exact to rounding
    // for the short stretches the spline asks about.
    double ArcLength(double u0, double u1) const;
    // The u in [u0, u1] of the point nearest to q, and its squared distance. `reach` is a distance
    // within which the squared distance to the stretch is known to have a single minimum (see
    // UnimodalReach); queries that near are solved directly, others are searched in both halves of the
    // stretch so that a stretch bent round q is not missed. Exact wherever the squared distance has at
    // most one local minimum in each half, which holds for the short stretches the spline searches.
    double Nearest(const DVec3& q, double u0, double u1, double reach, double& outDistSq) const;
    // A distance within which any query has a single nearest point on the stretch [u0, u1]: there the
    // derivative of the squared distance, |p'|^2 + (p - q) . p'', cannot fall to 0. 0 when unknown.
    double UnimodalReach(double u0, double u1) const;
    // The same from what it is made of: the stretch's width h = u1 - u0, the speeds |p'| at its ends
    // and the larger |p''| at its ends.
    static double UnimodalReach(double h, double speed0, double speed1, double bend);
};

// A scalar cubic (the size along a piece).
struct Cubic1 {
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
    double At(double u) const { return a + u * (b + u * (c + u * d)); }
};

}  // namespace engine
