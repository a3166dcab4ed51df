#pragma once
// Subject<T>: a stream of values pushed by OnNext to every subscriber, in subscription order.
// Subject<Unit> is an event without a payload.

#include "engine/reactive/Observers.h"

namespace engine {

struct Unit {
    friend bool operator==(Unit, Unit) { return true; }
};

template <class T = Unit>
class Subject {
public:
    Subject() : observers_(std::make_shared<detail::Observers<T>>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnNext(const T& v) {
        auto keep = observers_;
        keep->Notify(v);
    }
    void OnNext()
        requires std::is_same_v<T, Unit>
    {
        OnNext(Unit{});
    }
    [[nodiscard]] Subscription Subscribe(std::function<void(const T&)> fn) { return observers_->Add(std::move(fn)); }
    [[nodiscard]] Subscription Subscribe(std::function<void()> fn)
        requires std::is_same_v<T, Unit>
    {
        return observers_->Add([f = std::move(fn)](const Unit&) { f(); });
    }
    size_t SubscriberCount() const { return observers_->Count(); }

private:
    std::shared_ptr<detail::Observers<T>> observers_;
};

}  // namespace engine
