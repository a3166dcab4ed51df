#pragma once
// Frame-driven call-backs of the current scene:
//   EveryUpdate      each frame in the advance step (after Update), whatever the time scale;
//   EveryLateUpdate  each frame after LateUpdate;
//   NextFrame        once, at the start of the next frame;
//   StartRoutine     a routine: its step runs at once, then at the end of every frame for as long as
//                    it returns true. Routines use Time::DeltaTime, so they hold while time is frozen.
// `count` takes the first n calls only (n < 0: no limit).

#include <cstdint>
#include <deque>
#include <functional>

#include "engine/core/Scene.h"
#include "engine/reactive/Subscription.h"

namespace engine {

[[nodiscard]] Subscription EveryUpdate(std::function<void()> fn, int count = -1);
[[nodiscard]] Subscription EveryLateUpdate(std::function<void()> fn, int count = -1);
[[nodiscard]] Subscription NextFrame(std::function<void()> fn);
[[nodiscard]] Subscription StartRoutine(std::function<bool()> step);

class FrameStreams : public FrameSystem {
public:
    static constexpr unsigned kPhases = PhaseBit(FramePhase::FrameStart) | PhaseBit(FramePhase::Advance) |
                                        PhaseBit(FramePhase::AfterLateUpdate) | PhaseBit(FramePhase::EndOfFrame);
    // After timers and tweens in the advance step.
    static constexpr int kOrder = 20;

    explicit FrameStreams(Scene& scene);
    ~FrameStreams() override;
    void Run(FramePhase phase, const Clock& clock) override;

    // `fn` returns false to end itself.
    Subscription Add(FramePhase phase, int count, std::function<bool()> fn);

private:
    struct Entry {
        uint64_t id;
        int remaining;
        std::function<bool()> fn;
        bool alive;
    };
    std::deque<Entry>& List(FramePhase p) { return lists_[unsigned(p)]; }
    void Remove(uint64_t id);

    // A deque keeps its entries in place as more are added, and entries are only erased while no
    // list runs, so a running entry is called where it stands.
    std::deque<Entry> lists_[4];
    uint64_t nextId_ = 1;
    int running_ = 0;
    std::shared_ptr<FrameStreams*> self_;
};

}  // namespace engine
