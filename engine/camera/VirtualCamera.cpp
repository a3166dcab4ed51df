/*
 * Works out one camera's pose from its own transform, its targets and its lens. OnEnable adds the
 * camera to the scene's CameraBrain and OnDisable removes it; UpdateState rebuilds state_,
 * position first because the aim is measured from it.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraBrain.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

void VirtualCamera::SetFieldOfView(float degrees) {
    lens_.fieldOfView = std::isnan(degrees) ? 60.0f : std::clamp(degrees, 1.0f, 179.0f);
}

void VirtualCamera::SetClipPlanes(float nearClip, float farClip) {
    // Keeps 0 < near < far; NaN fails both tests too. (0, 0) becomes 0.01 and 0.02.
    lens_.nearClip = nearClip > 0.0f ? nearClip : 0.01f;
    lens_.farClip = farClip > lens_.nearClip ? farClip : lens_.nearClip + 0.01f;
}

void VirtualCamera::SetFollow(Transform* target) { follow_ = target; }

void VirtualCamera::SetLookAt(Transform* target) { lookAt_ = target; }

bool VirtualCamera::IsLive() const { return brain_ && brain_->LiveCamera() == this; }

void VirtualCamera::UpdateState(float dt, bool snap) {
    const Transform& own = transform();
    Vec3 goal = own.Position();
    if (Transform* f = follow_.get()) goal = f->Position() + f->Rotation() * followOffset_;
    if (snap || followDamping_ <= 0.0f || !follow_) {
        state_.position = goal;
    } else {
        // Exponential easing, independent of frame rate for a still goal: dt equal to the damping
        // covers 1 - 1/e, about 0.63 of the gap.
        float k = 1.0f - std::exp(-std::max(dt, 0.0f) / followDamping_);
        state_.position = Lerp(state_.position, goal, k);
    }
    state_.rotation = own.Rotation();
    if (Transform* l = lookAt_.get()) {
        Vec3 aim = l->Position() + l->Rotation() * lookAtOffset_ - state_.position;
        // A target at the camera's own position gives no direction, so the transform's rotation
        // stays.
        if (glm::dot(aim, aim) > 1e-12f) state_.rotation = LookRotation(aim);
    }
    state_.fieldOfView = lens_.fieldOfView;
    state_.nearClip = lens_.nearClip;
    state_.farClip = lens_.farClip;
}

void VirtualCamera::OnEnable() { scene().System<CameraBrain>().Add(this); }

void VirtualCamera::OnDisable() {
    if (brain_) brain_->Remove(this);
}

}  // namespace engine
