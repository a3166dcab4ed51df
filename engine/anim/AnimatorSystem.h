#pragma once
// AnimatorSystem: steps one scene's enabled animators every frame, on game time, in the advance step
// after timers (0), tweens (10) and frame streams (20) and before trigger volumes are checked (30), so
// animated moves are seen by triggers in the same frame. Made by the scene on first use.

#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class Animator;

class AnimatorSystem : public FrameSystem {
public:
    static constexpr unsigned kPhases = PhaseBit(FramePhase::Advance);
    static constexpr int kOrder = 25;

    explicit AnimatorSystem(Scene&) {}
    ~AnimatorSystem() override;
    void Run(FramePhase phase, const Clock& clock) override;

    size_t AnimatorCount() const;

private:
    friend class Animator;
    void Add(Animator* a);
    void Remove(Animator* a);

    std::vector<Animator*> animators_;  // in the order they were enabled; null once removed mid-run
    bool running_ = false;
};

}  // namespace engine
