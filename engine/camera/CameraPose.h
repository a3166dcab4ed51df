#pragma once
// Where a view is seen from: what a virtual camera wants and what the camera brain puts out for the
// renderer. Field of view is vertical, in degrees; clip planes in world units.

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

struct CameraPose {
    Vec3 position{0.0f};
    Quat rotation = QuatIdentity();
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;

    Vec3 Forward() const { return rotation * Vec3(0, 0, 1); }
    Vec3 Up() const { return rotation * Vec3(0, 1, 0); }
};

// `t` = 0 gives `a`, 1 gives `b`; the rotation takes the shortest way.
CameraPose Blend(const CameraPose& a, const CameraPose& b, float t);

// How the view moves to a camera that becomes live: over `duration` seconds of game time along
// `ease`; a duration of 0 cuts.
struct CameraBlend {
    float duration = 2.0f;
    Ease ease = Ease::InOutSine;
};

}  // namespace engine
