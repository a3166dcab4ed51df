/*
 * Steps the enabled animators in the order they were added. Event handlers may enable or disable
 * animators during Run, so removal then only blanks the slot, and additions land beyond the
 * counted range.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace engine {

AnimatorSystem::~AnimatorSystem() {
    for (auto* a : animators_)
        if (a) a->system_ = nullptr;
}

void AnimatorSystem::Add(Animator* a) { animators_.push_back(a); }

void AnimatorSystem::Remove(Animator* a) {
    auto it = std::find(animators_.begin(), animators_.end(), a);
    if (it == animators_.end()) return;
    if (running_)
        *it = nullptr;  // compacted after the run
    else
        animators_.erase(it);
}

size_t AnimatorSystem::AnimatorCount() const {
    return size_t(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a != nullptr; }));
}

void AnimatorSystem::Run(FramePhase, const Clock& clock) {
    running_ = true;
    // Animators enabled during the run start stepping next frame.
    size_t n = animators_.size();
    // Goes by index because Add may reallocate the vector during a Step.
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = animators_[i]) a->Step(clock.deltaTime);
    running_ = false;
    std::erase(animators_, nullptr);
}

}  // namespace engine
