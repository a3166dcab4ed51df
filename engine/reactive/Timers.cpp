/*
 * Keeps timers as entries in a scene's TimerSystem and fires the due ones from Run. Timer and
 * Interval both end in Add, whose returned handle cancels its entry through Remove. While Run is
 * making callbacks, a removal just clears the alive flag, and Run sweeps dead entries once it has
 * finished, so no element shifts in the middle of its loop.
 */
#include "engine/reactive/Timers.h"

#include <cassert>

namespace engine {

namespace {
// Tolerance for due times that land on a frame boundary up to rounding.
constexpr double kEpsilon = 1e-7;

TimerSystem& Current() {
    Scene* s = Scene::Current();
    assert(s && "timers need a current scene");
    return s->System<TimerSystem>();
}
}  // namespace

Subscription Timer(double seconds, std::function<void()> fn) { return Current().Add(seconds, 0.0, 1, std::move(fn)); }

Subscription Interval(double period, std::function<void()> fn, int count) {
    assert(period > 0.0 && "an interval needs a positive period");
    if (count == 0) return {};
    return Current().Add(period, period, count, std::move(fn));
}

TimerSystem::TimerSystem(Scene& scene) : scene_(scene), self_(std::make_shared<TimerSystem*>(this)) {}

TimerSystem::~TimerSystem() { *self_ = nullptr; }

Subscription TimerSystem::Add(double delay, double period, int count, std::function<void()> fn) {
    uint64_t id = nextId_++;
    entries_.push_back({id, scene_.clock().time + delay, period, count, std::move(fn), true});
    // The handle reaches the system through a shared cell that the destructor sets to null, so
    // cancelling after the scene has dropped the system does nothing.
    std::weak_ptr<TimerSystem*> weak = self_;
    return Subscription([weak, id] {
        if (auto p = weak.lock(); p && *p) (*p)->Remove(id);
    });
}

void TimerSystem::Remove(uint64_t id) {
    for (auto& e : entries_)
        if (e.id == id) e.alive = false;
    if (!running_) std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
}

size_t TimerSystem::ActiveCount() const {
    size_t n = 0;
    for (auto& e : entries_)
        if (e.alive) ++n;
    return n;
}

void TimerSystem::Run(FramePhase, const Clock& clock) {
    running_ = true;
    const double now = clock.time + kEpsilon;
    // With period 1, due 1.0 and a frame at 3.5, this fires for 1, 2 and 3 and leaves due at 4.
    for (;;) {
        // The earliest due entry; ties go to the older timer.
        size_t best = entries_.size();
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (!e.alive || e.due > now) continue;
            if (best == entries_.size() || e.due < entries_[best].due) best = i;
        }
        if (best == entries_.size()) break;
        Entry& e = entries_[best];
        std::function<void()> fn = e.fn;  // entries_ may grow while it runs
        // The entry is settled before the call because the callback may cancel it or add timers,
        // which can leave `e` dangling. A negative count is not decremented and so never reaches
        // 0.
        if (e.remaining > 0) --e.remaining;
        if (e.remaining == 0 || e.period <= 0.0)
            e.alive = false;
        else
            e.due += e.period;
        fn();
    }
    running_ = false;
    std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
}

}  // namespace engine
