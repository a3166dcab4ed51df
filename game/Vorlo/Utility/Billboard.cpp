#include "game/Vorlo/Utility/Billboard.h"

#include "engine/core/GameObject.h"
#include "engine/reactive/FrameStreams.h"
#include "engine/render/Camera.h"

namespace Vorlo::Utility {

void Billboard::Awake() {
    if (Target) return;
    if (engine::Camera* main = engine::Camera::Main())
        Target = engine::Ptr<engine::Transform>(&main->transform());
}

void Billboard::OnEnable() {
    // A routine steps at the end of every frame: after LateUpdate and after the camera has moved.
    _turning = engine::StartRoutine([this] {
        Turn();
        return true;
    });
}

void Billboard::OnDisable() {
    _turning.Dispose();
}

void Billboard::Turn() {
    const engine::Transform* target = Target.get();
    if (!target) return;
    engine::Transform& t = transform();
    const engine::Vec3 goal = t.Position() + target->Forward();
    t.SetRotation(engine::LookRotation(goal - t.Position(), target->Up()));
}

}  // namespace Vorlo::Utility
