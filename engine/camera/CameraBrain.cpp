/*
 * Turns the registered cameras into one output pose per Update: poses are refreshed, the live
 * camera is chosen, the blend state moves on, and the resulting view goes to the audio listener. A
 * camera's brain_ equal to this means it is still registered, which decides whether its pose may
 * be followed.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/camera/VirtualCamera.h"

namespace engine {

CameraBrain::~CameraBrain() {
    // Cameras may outlive the brain, so their pointers back to it are cleared.
    for (auto* c : cameras_) c->brain_ = nullptr;
}

void CameraBrain::Add(VirtualCamera* c) {
    c->brain_ = this;
    // The counter only grows, so a camera added again counts as the newest and wins ties in
    // priority.
    c->enabledOrder_ = nextOrder_++;
    c->fresh_ = true;
    cameras_.push_back(c);
}

void CameraBrain::Remove(VirtualCamera* c) {
    std::erase(cameras_, c);
    c->brain_ = nullptr;
}

void CameraBrain::Run(FramePhase, const Clock& clock) { Update(clock.deltaTime); }

float CameraBrain::BlendWeight() const {
    if (!blending_) return 1.0f;
    // After 0.5 s of a 2 s blend the ease is evaluated at 0.25.
    return blend_.duration > 0.0f ? Evaluate(blend_.ease, float(blendElapsed_ / double(blend_.duration))) : 1.0f;
}

Subscription CameraBrain::OnLiveCameraChanged(std::function<void(VirtualCamera&)> fn) {
    return liveChanged_.Subscribe([f = std::move(fn)](VirtualCamera* const& c) { f(*c); });
}

void CameraBrain::Update(float dt) {
    for (auto* c : cameras_) {
        c->UpdateState(dt, c->fresh_);
        c->fresh_ = false;
    }

    VirtualCamera* best = nullptr;
    for (auto* c : cameras_)
        if (!best || c->priority_ > best->priority_ || (c->priority_ == best->priority_ && c->enabledOrder_ > best->enabledOrder_))
            best = c;

    // The camera the view is blending from: followed while enabled, else held where it was last.
    if (blending_ && from_ && from_->brain_ == this) fromPose_ = from_->State();

    bool changed = best && best != live_.get();
    if (changed) {
        if (!hasOutput_) {
            blending_ = false;
        } else {
            if (blending_) {
                from_ = nullptr;  // start from the view as it stands
                fromPose_ = output_;
            } else {
                from_ = live_;
                fromPose_ = (live_ && live_->brain_ == this) ? live_->State() : output_;
            }
            blend_ = best->blendIn_.value_or(defaultBlend_);
            blendElapsed_ = 0.0;
            blending_ = blend_.duration > 0.0f;
        }
        live_ = best;
        liveChanged_.OnNext(best);
    } else if (blending_) {
        blendElapsed_ += dt;
    }
    // Tested after the choice above, so it also cancels a blend begun in this same call.
    if (cut_) {
        blending_ = false;
        from_ = nullptr;
        cut_ = false;
    }

    if (VirtualCamera* live = live_.get(); live && live->brain_ == this) {
        // The tolerance absorbs rounding in the summed frame times, which could otherwise stretch
        // the blend by a frame.
        if (blending_ && blendElapsed_ >= double(blend_.duration) - 1e-6) {
            blending_ = false;
            from_ = nullptr;
        }
        output_ = blending_ ? Blend(fromPose_, live->State(), BlendWeight()) : live->State();
        hasOutput_ = true;
    }
    if (hasOutput_) AudioListener::SetPosition(output_.position);
}

}  // namespace engine
