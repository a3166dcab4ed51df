#pragma once
// CameraBrain: picks the live virtual camera of one scene and puts out the view the renderer draws.
// Made by the scene on first use; virtual cameras register while active and enabled.
//
// Every frame after LateUpdate (so the targets have moved): every enabled camera's pose is updated;
// the live camera is the enabled one of highest priority, the most recently enabled among equals.
// When it changes, the view blends from where it was to the new camera over the new camera's blend
// (or the default one: 2 s, InOutSine) on game time: the frame of the change shows the old view, and
// each later frame the view as it stands that much game time into the blend, until it is done. Blending from a camera that is still enabled follows it as it
// moves; a camera change in the middle of a blend starts from the view as it stands. The first camera
// ever to go live is cut to. With no enabled camera the view stays where it was. The audio listener is
// kept at the view's position.

#include <functional>

#include "engine/camera/CameraPose.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/reactive/Subject.h"

namespace engine {

class VirtualCamera;

class CameraBrain : public FrameSystem {
public:
    static constexpr unsigned kPhases = PhaseBit(FramePhase::AfterLateUpdate);
    // After the after-frame streams (20).
    static constexpr int kOrder = 40;

    explicit CameraBrain(Scene&) {}
    ~CameraBrain() override;
    void Run(FramePhase phase, const Clock& clock) override;

    // The view to draw. HasOutput() is false until a camera has been live.
    const CameraPose& Output() const { return output_; }
    bool HasOutput() const { return hasOutput_; }

    // The live camera, or null.
    VirtualCamera* LiveCamera() const { return live_.get(); }
    bool IsBlending() const { return blending_; }
    // 0 .. 1 through the current blend (eased); 1 when not blending.
    float BlendWeight() const;

    const CameraBlend& DefaultBlend() const { return defaultBlend_; }
    void SetDefaultBlend(const CameraBlend& blend) { defaultBlend_ = blend; }

    // Makes this frame's view the live camera's own: a change of camera in this frame is cut to, and a
    // blend under way ends. For a switch the player must not see moving (under a screen cover).
    void Cut() { cut_ = true; }

    // Called with the new live camera whenever it changes.
    [[nodiscard]] Subscription OnLiveCameraChanged(std::function<void(VirtualCamera&)> fn);

    // Does a frame's work now with `dt` seconds of blending (tests, and set-up before the first frame).
    void Update(float dt);

private:
    friend class VirtualCamera;
    void Add(VirtualCamera* c);
    void Remove(VirtualCamera* c);

    std::vector<VirtualCamera*> cameras_;
    uint64_t nextOrder_ = 1;
    Ptr<VirtualCamera> live_;
    CameraBlend defaultBlend_;
    CameraPose output_;
    bool hasOutput_ = false;

    bool blending_ = false;
    bool cut_ = false;  // asked for this frame
    CameraBlend blend_;
    double blendElapsed_ = 0.0;  // summed in double so that whole frames add up to the duration
    Ptr<VirtualCamera> from_;  // followed while it stays enabled
    CameraPose fromPose_;      // its last pose, or the view the blend started from
    Subject<VirtualCamera*> liveChanged_;
};

}  // namespace engine
