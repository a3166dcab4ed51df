#pragma once
// VirtualCamera: one way of looking at the scene (the race view, a pit box, a garage panel). Of the
// cameras that are active and enabled, the one of highest priority is live and the view moves to it
// (CameraBrain); enabling a camera of higher priority takes the view over, disabling it hands the
// view back.
//
// Its pose: without a follow target, its own transform's; with one, the target's position plus
// FollowOffset turned with the target (an offset of (0, 3, -8) stays behind and above a car as it
// turns), eased in by FollowDamping. Its rotation: looking at the look-at target's position (plus
// LookAtOffset, turned with that target) when it has one, else its own transform's rotation.
// Targets that die are dropped.

#include <optional>

#include "engine/camera/CameraPose.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class CameraBrain;
class Transform;

class VirtualCamera : public Component {
public:
    // Default 10. Higher wins; among equals, the one enabled last.
    int Priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }

    Transform* Follow() const { return follow_.get(); }
    void SetFollow(Transform* target);
    Vec3 FollowOffset() const { return followOffset_; }
    void SetFollowOffset(const Vec3& offset) { followOffset_ = offset; }
    // Seconds in which the camera closes about two thirds of the way to where it should be; 0 (the
    // default) keeps it exactly there.
    float FollowDamping() const { return followDamping_; }
    void SetFollowDamping(float seconds) { followDamping_ = seconds > 0.0f ? seconds : 0.0f; }

    Transform* LookAt() const { return lookAt_.get(); }
    void SetLookAt(Transform* target);
    Vec3 LookAtOffset() const { return lookAtOffset_; }
    void SetLookAtOffset(const Vec3& offset) { lookAtOffset_ = offset; }

    // Vertical, degrees; kept within 1 .. 179. Default 60.
    float FieldOfView() const { return lens_.fieldOfView; }
    void SetFieldOfView(float degrees);
    void SetClipPlanes(float nearClip, float farClip);

    // How the view moves to this camera when it becomes live; without one, the brain's default.
    const std::optional<CameraBlend>& BlendIn() const { return blendIn_; }
    void SetBlendIn(std::optional<CameraBlend> blend) { blendIn_ = blend; }

    // The pose this camera gives now (kept up to date by the brain every frame while it is enabled).
    const CameraPose& State() const { return state_; }
    bool IsLive() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraBrain;
    // Moves the state on by `dt` seconds; `snap` skips the damping (a camera just enabled).
    void UpdateState(float dt, bool snap);

    int priority_ = 10;
    Ptr<Transform> follow_;
    Vec3 followOffset_{0.0f};
    float followDamping_ = 0.0f;
    Ptr<Transform> lookAt_;
    Vec3 lookAtOffset_{0.0f};
    CameraPose lens_;  // field of view and clip planes
    std::optional<CameraBlend> blendIn_;
    CameraPose state_;
    CameraBrain* brain_ = nullptr;  // set while active and enabled
    uint64_t enabledOrder_ = 0;
    bool fresh_ = true;  // not yet updated since it was enabled
};

}  // namespace engine
