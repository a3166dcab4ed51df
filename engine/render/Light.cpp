/*
 * Enters each light in its scene's RenderWorld while it is enabled, so that Sun can take the front
 * of that list, or null without a scene or light.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Vec3 Light::Direction() const { return glm::normalize(transform().Forward()); }

Light* Light::Sun() {
    Scene* s = Scene::Current();
    if (!s) return nullptr;
    auto& lights = s->System<RenderWorld>().Lights();
    return lights.empty() ? nullptr : lights.front();
}

void Light::OnEnable() { scene().System<RenderWorld>().Add(this); }
void Light::OnDisable() { scene().System<RenderWorld>().Remove(this); }

}  // namespace engine
