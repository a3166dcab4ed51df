#pragma once
// AnimationClip: a timeline of `Length` seconds, shared by every animator state that plays it. It may
// animate properties of the animated object and the objects under it (each reached by a '/'-path of
// names from the animated object; "" is the object itself) along keyframe curves, and it may carry
// events: named moments at which the animator calls the object's receivers (AnimationEventReceiver,
// Animator::OnEvent).
//
// Built once, in code, before it is shared; a clip is not changed while it plays.

#include <functional>
#include <string>
#include <vector>

#include "engine/curve/Curve.h"

namespace engine {

class GameObject;

struct AnimationEvent {
    float time = 0.0f;      // seconds into the clip
    std::string function;   // the name receivers tell events apart by ("TyreDetach")
    std::string parameter;  // free text for the receiver; "" by default
};

enum class AnimatedProperty { LocalPosition, LocalScale, LocalEulerAngles, Float };

// One animated property: three curves (x, y, z) for a transform vector, or one curve and a setter.
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    Curve curves[3];
    std::function<void(GameObject&, float)> set;  // AnimatedProperty::Float only
};

class AnimationClip {
public:
    // A negative or NaN length is taken as 0.
    AnimationClip(std::string name, float length, bool loop = false);

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    // A looping clip starts over at its end for as long as its state plays; a clip that does not
    // loop holds its last frame.
    bool Loop() const { return loop_; }

    // Events are kept sorted by time; a time outside 0 .. Length is clamped into it.
    AnimationClip& AddEvent(float time, std::string function, std::string parameter = "");
    const std::vector<AnimationEvent>& Events() const { return events_; }

    AnimationClip& AnimateLocalPosition(std::string path, Curve x, Curve y, Curve z);
    AnimationClip& AnimateLocalScale(std::string path, Curve x, Curve y, Curve z);
    AnimationClip& AnimateLocalEulerAngles(std::string path, Curve x, Curve y, Curve z);
    // Any float of the object at `path` (a canvas group's alpha), written through `set`.
    AnimationClip& AnimateFloat(std::string path, Curve curve, std::function<void(GameObject&, float)> set);
    const std::vector<AnimationTrack>& Tracks() const { return tracks_; }

private:
    std::string name_;
    float length_;
    bool loop_;
    std::vector<AnimationEvent> events_;
    std::vector<AnimationTrack> tracks_;
};

// Implemented by components that take a clip's events: every enabled one on the animated object is
// called, in component order.
class AnimationEventReceiver {
public:
    virtual void OnAnimationEvent(const AnimationEvent& e) = 0;

protected:
    ~AnimationEventReceiver() = default;
};

}  // namespace engine
