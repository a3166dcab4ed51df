#pragma once
// Subscription: the handle of anything that calls back later (an observer of a value, a timer, a
// frame stream, a routine). Ending the handle ends the call-backs; so does dropping it, which is why
// every function that returns one is [[nodiscard]]. AddTo hands the handle to a scene object: it
// ends when that object is destroyed.

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Object;

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose) : dispose_(std::move(dispose)) {}
    ~Subscription() { Dispose(); }
    Subscription(Subscription&& o) noexcept : dispose_(std::move(o.dispose_)) { o.dispose_ = nullptr; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Dispose();
            dispose_ = std::move(o.dispose_);
            o.dispose_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    // Ends the subscription. Safe to call more than once, and after the source is gone.
    void Dispose() {
        if (auto d = std::move(dispose_)) {
            dispose_ = nullptr;
            d();
        }
    }
    // Still holds something to end (it may have completed on its own: a fired one-shot timer).
    bool Holds() const { return static_cast<bool>(dispose_); }

    // Lets the subscription run its course with nobody holding it (a one-shot timer that must fire).
    void Detach() && { dispose_ = nullptr; }

    // Binds the subscription to `owner`: it ends when the owner is destroyed. If the owner is already
    // dead it ends at once.
    void AddTo(Object& owner) &&;
    void AddTo(Object* owner) && { std::move(*this).AddTo(*owner); }

private:
    std::function<void()> dispose_;
};

// Several subscriptions ended together.
class CompositeSubscription {
public:
    void Add(Subscription s) { items_.push_back(std::move(s)); }
    void Clear() { items_.clear(); }
    size_t Size() const { return items_.size(); }

private:
    std::vector<Subscription> items_;
};

}  // namespace engine
