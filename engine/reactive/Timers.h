#pragma once
// One-shot and repeating timers on the current scene's scaled clock. They advance in the frame's
// timer step (after Update), so a time scale of 0 holds them. A repeating timer keeps its phase: each
// tick is due one period after the previous due time, never after the frame that ran it, so ticks do
// not drift and several can fall in one long frame.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/reactive/Subscription.h"

namespace engine {

// Calls `fn` once, `seconds` of game time from now.
[[nodiscard]] Subscription Timer(double seconds, std::function<void()> fn);
// Calls `fn` every `period` seconds, the first time one period from now; `count` ticks, or forever
// when count < 0.
[[nodiscard]] Subscription Interval(double period, std::function<void()> fn, int count = -1);

class TimerSystem : public FrameSystem {
public:
    static constexpr unsigned kPhases = PhaseBit(FramePhase::Advance);
    static constexpr int kOrder = 0;

    explicit TimerSystem(Scene& scene);
    ~TimerSystem() override;
    void Run(FramePhase phase, const Clock& clock) override;

    Subscription Add(double delay, double period, int count, std::function<void()> fn);
    size_t ActiveCount() const;

private:
    struct Entry {
        uint64_t id;
        double due;
        double period;  // 0 for a one-shot
        int remaining;  // ticks left; < 0 forever
        std::function<void()> fn;
        bool alive;
    };
    void Remove(uint64_t id);

    Scene& scene_;
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    bool running_ = false;
    std::shared_ptr<TimerSystem*> self_;  // lets handles outlive the system
};

}  // namespace engine
