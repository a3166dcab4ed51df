/*
 * Forwards ray casts to the current scene's PhysicsWorld, after answering the cases that can hit
 * nothing: no scene or an empty mask.
 */
#include "engine/physics/Physics.h"

#include <cassert>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask, RaycastHit& hit,
                      const RaycastOptions& options) {
    Scene* scene = Scene::Current();
    if (!scene || mask.bits == 0) return false;
    Vec3 dir;
    // The world's Raycast receives the unit direction, so distances along it are in world units; a
    // direction that cannot be normalized is a miss.
    if (!PhysicsWorld::UnitDirection(direction, dir)) return false;
    return PhysicsWorld::Of(*scene).Raycast(origin, dir, maxDistance, mask, hit, options);
}

int Physics::RaycastBatch(std::span<const RaycastQuery> queries, LayerMask mask, std::span<RaycastHit> hits,
                          const RaycastOptions& options) {
    assert(hits.size() == queries.size() && "a batch gives one hit per query");
    Scene* scene = Scene::Current();
    if (!scene || mask.bits == 0) {
        // Overwrites whatever the caller's array held, so results of an earlier batch don't pass
        // for hits.
        for (RaycastHit& h : hits) h = RaycastHit{};
        return 0;
    }
    return PhysicsWorld::Of(*scene).RaycastBatch(queries, mask, hits, options);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                      const RaycastOptions& options) {
    // The world always fills in a hit, so this overload supplies one and drops it.
    RaycastHit ignored;
    return Raycast(origin, direction, maxDistance, mask, ignored, options);
}

}  // namespace engine
