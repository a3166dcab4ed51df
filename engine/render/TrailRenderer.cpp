/*
 * Keeps the trail as a queue in time order: each late update drops expired points from the front,
 * then, while emitting, appends the current position if it is far enough from the last.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void TrailRenderer::SetEmitting(bool on) {
    if (on && !emitting_) newStrip_ = true;
    emitting_ = on;
}

void TrailRenderer::OnEnable() { scene().System<RenderWorld>().Add(this); }
void TrailRenderer::OnDisable() { scene().System<RenderWorld>().Remove(this); }

void TrailRenderer::LateUpdate() {
    const double now = Time::Now();
    while (!points_.empty() && now - points_.front().time > double(time)) points_.pop_front();
    // Expiry may have removed this strip's first point, leaving the oldest survivor nothing to
    // join to.
    if (!points_.empty()) points_.front().startsStrip = true;
    if (!emitting_) return;
    const Vec3 here = transform().Position();
    if (!newStrip_ && !points_.empty() && glm::distance(points_.back().position, here) < minVertexDistance) return;
    points_.push_back({here, now, newStrip_ || points_.empty()});
    newStrip_ = false;
}

}  // namespace engine
