#pragma once
// Physics queries on the current scene (Scene::Current()): ray casts against a layer mask.
//
//   RaycastHit hit;
//   if (Physics::Raycast(ray.Position(), ray.Forward(), range, collisionMask, hit)) { ... hit.collider ... }
//
// A ray cast returns the nearest collider it meets within the maximum distance, among the colliders
// that are active, enabled and on a layer in the mask. Two rules to know:
//   - A ray that starts inside a collider hits it at distance 0, at the ray's origin, with the normal
//     pointing back along the ray. So a car's rays see a car it already overlaps; a caster whose
//     rays start inside its own collider passes its object as RaycastOptions::ignore.
//   - Trigger colliders are not hit unless the options ask for them.
// Equally near colliders resolve to the one that joined the scene's physics first, so a seeded run
// gives the same hits every time. Results describe the scene as it is at the call: a collider moved
// earlier in the same frame is hit where it is now.
//
// A fan of rays cast from one place (a car's front and side rays) goes faster as one batch, which
// answers each ray exactly as its own Raycast would:
//
//   RaycastQuery rays[3] = {{nose, forward, 12.0f}, {leftSide, -right, 3.0f}, {rightSide, right, 3.0f}};
//   RaycastHit hits[3];
//   if (Physics::RaycastBatch(rays, collisionMask, hits, options) > 0) { ... hits[i].collider ... }

#include <span>

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class Collider;
class GameObject;

struct RaycastHit {
    Vec3 point{0.0f};
    // The surface normal at the hit, unit length, facing the ray.
    Vec3 normal{0.0f};
    float distance = 0.0f;
    // Valid for the current frame; hold a Ptr<Collider> to keep it longer.
    Collider* collider = nullptr;
};

enum class QueryTriggers { Ignore, Collide };

// One ray of a batch, with the arguments Physics::Raycast takes.
struct RaycastQuery {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f};
    float maxDistance = 0.0f;
};

struct RaycastOptions {
    QueryTriggers triggers = QueryTriggers::Ignore;
    // Colliders on this object and on objects under it are not hit.
    const GameObject* ignore = nullptr;
};

class Physics {
public:
    // `direction` need not be unit length (a zero direction hits nothing); `maxDistance` is in world
    // units along it and may be infinite; a negative or NaN distance hits nothing.
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask, RaycastHit& hit,
                        const RaycastOptions& options = {});
    // Whether anything is hit.
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                        LayerMask mask = LayerMask::Everything(), const RaycastOptions& options = {});
    // Casts every query with one mask and one set of options: hits[i] is what Raycast(queries[i]...)
    // gives, to the bit (collider null where the ray hits nothing). Returns how many hit. `hits` holds
    // one hit per query.
    static int RaycastBatch(std::span<const RaycastQuery> queries, LayerMask mask, std::span<RaycastHit> hits,
                            const RaycastOptions& options = {});
};

}  // namespace engine
