/*
 * Builds a clip by growing two lists: each Animate call appends one track, without checking
 * whether that path and property already have one, while AddEvent inserts at a position found by
 * time. These calls return the clip itself, so they can be chained.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cassert>

namespace engine {

// NaN fails this comparison and so becomes 0; std::max(length, 0.0f) would let it through.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length > 0.0f ? length : 0.0f), loop_(loop) {}

AnimationClip& AnimationClip::AddEvent(float time, std::string function, std::string parameter) {
    assert(!function.empty() && "an animation event needs a function name");
    // In a 2-second clip, 5 becomes 2, and -1 or NaN becomes 0.
    float t = time > 0.0f ? std::min(time, length_) : 0.0f;
    AnimationEvent e{t, std::move(function), std::move(parameter)};
    // The search lands after events of equal time, so those keep the order they were added in.
    auto at = std::upper_bound(events_.begin(), events_.end(), t, [](float v, const AnimationEvent& x) { return v < x.time; });
    events_.insert(at, std::move(e));
    return *this;
}

AnimationClip& AnimationClip::AnimateLocalPosition(std::string path, Curve x, Curve y, Curve z) {
    tracks_.push_back({std::move(path), AnimatedProperty::LocalPosition, {std::move(x), std::move(y), std::move(z)}, nullptr});
    return *this;
}

AnimationClip& AnimationClip::AnimateLocalScale(std::string path, Curve x, Curve y, Curve z) {
    tracks_.push_back({std::move(path), AnimatedProperty::LocalScale, {std::move(x), std::move(y), std::move(z)}, nullptr});
    return *this;
}

AnimationClip& AnimationClip::AnimateLocalEulerAngles(std::string path, Curve x, Curve y, Curve z) {
    tracks_.push_back(
        {std::move(path), AnimatedProperty::LocalEulerAngles, {std::move(x), std::move(y), std::move(z)}, nullptr});
    return *this;
}

AnimationClip& AnimationClip::AnimateFloat(std::string path, Curve curve, std::function<void(GameObject&, float)> set) {
    assert(set && "a float track needs a setter");
    // The single curve goes in slot 0; the other two slots hold default curves.
    tracks_.push_back({std::move(path), AnimatedProperty::Float, {std::move(curve), Curve(), Curve()}, std::move(set)});
    return *this;
}

}  // namespace engine
