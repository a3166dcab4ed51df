#pragma once
// World-space shapes and the geometric tests the physics world runs on them: a ray against a box or a
// sphere, and whether two shapes overlap. Plain value types; the colliders make them from their
// transforms.

#include "engine/core/Math.h"

namespace engine {

struct Aabb {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

// A box turned by a rotation: `axis` are its unit local x, y, z in world space, `half` the half
// extents along them (never negative).
struct OrientedBox {
    Vec3 center{0.0f};
    Vec3 axis[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
    Vec3 half{0.5f};

    Aabb Bounds() const;
    bool Contains(const Vec3& p) const;
    Vec3 ClosestPoint(const Vec3& p) const;
};

struct Sphere {
    Vec3 center{0.0f};
    float radius = 0.5f;

    Aabb Bounds() const { return {center - Vec3(radius), center + Vec3(radius)}; }
};

// Where a ray meets a shape. A ray that starts inside (or on the surface of) a shape meets it at
// distance 0, at its origin, with the normal facing back along the ray: a query from within a volume
// still reports that volume.
struct RayContact {
    float distance = 0.0f;
    Vec3 normal{0.0f};
};

// `dir` is a unit vector; a contact farther than `maxDistance` is no contact. A shape or a ray with
// a NaN in it meets nothing.
bool IntersectRay(const Vec3& origin, const Vec3& dir, float maxDistance, const OrientedBox& box, RayContact& out);
bool IntersectRay(const Vec3& origin, const Vec3& dir, float maxDistance, const Sphere& sphere, RayContact& out);

// Overlap tests. Shapes that only touch count as overlapping, so a flat trigger (a box of zero
// thickness) still meets what crosses it.
bool Overlap(const OrientedBox& a, const OrientedBox& b);
bool Overlap(const OrientedBox& a, const Sphere& b);
bool Overlap(const Sphere& a, const Sphere& b);

enum class ColliderShape { Box, Sphere };

// One collider's volume in world space: `box` holds a box, `sphere` a sphere (by `shape`), and
// `bounds` the axis-aligned box around either.
struct WorldVolume {
    ColliderShape shape = ColliderShape::Box;
    OrientedBox box;
    Sphere sphere;
    Aabb bounds;
};

bool IntersectRay(const Vec3& origin, const Vec3& dir, float maxDistance, const WorldVolume& v, RayContact& out);
bool Overlap(const WorldVolume& a, const WorldVolume& b);

}  // namespace engine
