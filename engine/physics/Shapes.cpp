/*
 * Ray and overlap tests on world-space boxes and spheres. The WorldVolume versions at the end
 * choose a test by the shape tags, and overlaps are first rejected on the bounds, so a volume
 * needs its bounds and the member named by its tag filled in beforehand. No state is kept between
 * calls, and a ray's result in out counts only when the function returned true.
 */
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// Sums each half axis's absolute reach along world x, y and z. A box with half extents (1, 1, 1)
// turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 along x and y, and 1 along z.
Aabb OrientedBox::Bounds() const {
    Vec3 e(0.0f);
    for (int i = 0; i < 3; ++i) e += glm::abs(axis[i]) * half[i];
    return {center - e, center + e};
}

bool OrientedBox::Contains(const Vec3& p) const {
    Vec3 d = p - center;
    for (int i = 0; i < 3; ++i)
        if (std::abs(glm::dot(d, axis[i])) > half[i]) return false;
    return true;
}

// Clamps the offset from the centre along each axis, so a point inside comes back as itself, up to
// rounding. The clamp needs half extents that are not negative.
Vec3 OrientedBox::ClosestPoint(const Vec3& p) const {
    Vec3 d = p - center;
    Vec3 q = center;
    for (int i = 0; i < 3; ++i) q += axis[i] * std::clamp(glm::dot(d, axis[i]), -half[i], half[i]);
    return q;
}

bool IntersectRay(const Vec3& origin, const Vec3& dir, float maxDistance, const OrientedBox& box, RayContact& out) {
    // Slabs in the box's own frame.
    Vec3 rel = origin - box.center;
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        float o = glm::dot(rel, box.axis[i]);
        float d = glm::dot(dir, box.axis[i]);
        float h = box.half[i];
        // Written so that a NaN (a box or a ray at no place) counts as outside, and so as no contact.
        if (!(std::abs(o) <= h)) inside = false;
        // A division by a near-zero d is avoided: such a ray stays between the two faces for its
        // whole length or never gets there.
        if (std::abs(d) < 1e-12f) {
            if (!(std::abs(o) <= h)) return false;  // parallel to this slab and outside it
            continue;
        }
        float inv = 1.0f / d;
        float t1 = (-h - o) * inv;
        float t2 = (h - o) * inv;
        float sign = -1.0f;  // entering through the face on the negative side
        // A ray running against the axis meets the positive face first. With o = 3, h = 1, d = -1,
        // t1 is 4 and t2 is 2; after the swap it enters at 2 with sign +1.
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t2);
        // The ray has left one slab before entering another, so it is never inside all three at
        // once.
        if (tEnter > tExit) return false;
    }
    if (inside) {
        out.distance = 0.0f;
        out.normal = -dir;
        return maxDistance >= 0.0f;
    }
    if (tExit < 0.0f || tEnter < 0.0f || tEnter > maxDistance || enterAxis < 0) return false;
    out.distance = tEnter;
    out.normal = box.axis[enterAxis] * enterSign;
    return true;
}

bool IntersectRay(const Vec3& origin, const Vec3& dir, float maxDistance, const Sphere& s, RayContact& out) {
    Vec3 m = origin - s.center;
    // With a unit dir the hit distances solve t*t + 2*b*t + c = 0. From 5 units away, aimed at the
    // centre of a sphere of radius 1: c = 24, b = -5, disc = 1, and the nearer root is t = 5 - 1 =
    // 4.
    float c = glm::dot(m, m) - s.radius * s.radius;
    if (c <= 0.0f) {
        out.distance = 0.0f;
        out.normal = -dir;
        return maxDistance >= 0.0f;
    }
    float b = glm::dot(m, dir);
    if (b > 0.0f) return false;  // outside and pointing away
    float disc = b * b - c;
    if (!(disc >= 0.0f)) return false;  // a miss, or a NaN (a sphere or a ray at no place)
    float t = -b - std::sqrt(disc);
    if (t < 0.0f) t = 0.0f;
    if (t > maxDistance) return false;
    out.distance = t;
    Vec3 n = origin + dir * t - s.center;
    float len = glm::length(n);
    // A hit at the centre itself, as on a sphere of radius zero, has no direction to normalize, so
    // the normal faces back along the ray.
    out.normal = len > 1e-12f ? n / len : -dir;
    return true;
}

bool Overlap(const OrientedBox& a, const OrientedBox& b) {
    // Separating axes: the 3 + 3 face normals and the 9 edge cross products.
    constexpr float kEps = 1e-6f;
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axis[i], b.axis[j]);
            // For nearly parallel edges the cross product is almost zero and rounding could pass
            // for a gap; the small addition keeps such an axis from separating the boxes.
            absR[i][j] = std::abs(r[i][j]) + kEps;
        }
    Vec3 d = b.center - a.center;
    float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
    const Vec3& ea = a.half;
    const Vec3& eb = b.half;
    for (int i = 0; i < 3; ++i) {
        float ra = ea[i];
        float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        float rb = eb[j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + rb) return false;
    }
    // Axis a[i] x b[j], written in a's frame, has no part along a[i], so only the other two terms
    // remain. It is not normalized: distance and radii scale alike.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            float dist = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (dist > ra + rb) return false;
        }
    }
    return true;
}

bool Overlap(const OrientedBox& a, const Sphere& b) {
    Vec3 q = a.ClosestPoint(b.center) - b.center;
    return glm::dot(q, q) <= b.radius * b.radius;
}

bool Overlap(const Sphere& a, const Sphere& b) {
    Vec3 d = a.center - b.center;
    float r = a.radius + b.radius;
    return glm::dot(d, d) <= r * r;
}

bool IntersectRay(const Vec3& origin, const Vec3& dir, float maxDistance, const WorldVolume& v, RayContact& out) {
    return v.shape == ColliderShape::Box ? IntersectRay(origin, dir, maxDistance, v.box, out)
                                         : IntersectRay(origin, dir, maxDistance, v.sphere, out);
}

bool Overlap(const WorldVolume& a, const WorldVolume& b) {
    if (!a.bounds.Overlaps(b.bounds)) return false;
    if (a.shape == ColliderShape::Box) {
        return b.shape == ColliderShape::Box ? Overlap(a.box, b.box) : Overlap(a.box, b.sphere);
    }
    return b.shape == ColliderShape::Box ? Overlap(b.box, a.sphere) : Overlap(a.sphere, b.sphere);
}

}  // namespace engine
