/*
 * Keeps a list of call-backs for each frame phase and runs it when the scene reaches that phase.
 * The free functions wrap the caller's function and add it to the current scene's lists; the
 * returned Subscription removes the entry by id. Ended entries are only marked while any list runs
 * and are erased once the outermost run finishes.
 */
#include "engine/reactive/FrameStreams.h"

#include <cassert>

namespace engine {

namespace {
FrameStreams& Current() {
    Scene* s = Scene::Current();
    assert(s && "frame streams need a current scene");
    return s->System<FrameStreams>();
}
}  // namespace

Subscription EveryUpdate(std::function<void()> fn, int count) {
    if (count == 0) return {};
    return Current().Add(FramePhase::Advance, count, [f = std::move(fn)] {
        f();
        return true;
    });
}

Subscription EveryLateUpdate(std::function<void()> fn, int count) {
    if (count == 0) return {};
    return Current().Add(FramePhase::AfterLateUpdate, count, [f = std::move(fn)] {
        f();
        return true;
    });
}

Subscription NextFrame(std::function<void()> fn) {
    return Current().Add(FramePhase::FrameStart, 1, [f = std::move(fn)] {
        f();
        return false;
    });
}

// The first step runs before anything is registered, so a routine that finishes at once leaves no
// entry.
Subscription StartRoutine(std::function<bool()> step) {
    if (!step()) return {};
    return Current().Add(FramePhase::EndOfFrame, -1, std::move(step));
}

FrameStreams::FrameStreams(Scene&) : self_(std::make_shared<FrameStreams*>(this)) {}

FrameStreams::~FrameStreams() { *self_ = nullptr; }

Subscription FrameStreams::Add(FramePhase phase, int count, std::function<bool()> fn) {
    uint64_t id = nextId_++;
    List(phase).push_back({id, count, std::move(fn), true});
    // The handle may outlive this system: the weak pointer, and the null set by the destructor,
    // turn a late removal into nothing.
    std::weak_ptr<FrameStreams*> weak = self_;
    return Subscription([weak, id] {
        if (auto p = weak.lock(); p && *p) (*p)->Remove(id);
    });
}

void FrameStreams::Remove(uint64_t id) {
    for (auto& list : lists_)
        for (auto& e : list)
            if (e.id == id) e.alive = false;
    if (running_ == 0)
        for (auto& list : lists_) std::erase_if(list, [](const Entry& e) { return !e.alive; });
}

void FrameStreams::Run(FramePhase phase, const Clock&) {
    auto& list = List(phase);
    ++running_;
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        // Entries added while the list runs are past `n`: they wait for the next frame.
        if (!list[i].alive) continue;
        Entry& e = list[i];
        bool more = e.fn();
        // The call-back may have ended its own subscription; the entry is then marked but still in
        // place.
        if (!e.alive) continue;
        // A negative count is never lowered, so it never reaches the zero that ends an entry.
        if (e.remaining > 0) --e.remaining;
        if (!more || e.remaining == 0) e.alive = false;
    }
    if (--running_ == 0)
        for (auto& l : lists_) std::erase_if(l, [](const Entry& e) { return !e.alive; });
}

}  // namespace engine
