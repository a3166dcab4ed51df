#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask, RaycastHit& hit,
                      const RaycastOptions& options) {
    Scene* scene = Scene::Current();
    if (!scene || mask.bits == 0) return false;
    float len = glm::length(direction);
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    return PhysicsWorld::Of(*scene).Raycast(origin, direction / len, maxDistance, mask, hit, options);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                      const RaycastOptions& options) {
    RaycastHit ignored;
    return Raycast(origin, direction, maxDistance, mask, ignored, options);
}

}  // namespace engine
