#pragma once
// ReactiveProperty<T>: an observable value. Setting a value equal to the current one does nothing;
// setting a different one notifies the subscribers in subscription order; a new subscriber is called
// at once with the current value. The property may die before its subscriptions; ending them then is
// harmless.

#include <utility>

#include "engine/reactive/Observers.h"

namespace engine {

template <class T>
class ReactiveProperty {
public:
    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial)
        : value_(std::move(initial)), observers_(std::make_shared<detail::Observers<T>>()) {}
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& Value() const { return value_; }
    void SetValue(const T& v) {
        if (value_ == v) return;
        value_ = v;
        NotifyCurrent();
    }
    // Notifies even when the value is unchanged.
    void SetValueAndForceNotify(const T& v) {
        value_ = v;
        NotifyCurrent();
    }
    ReactiveProperty& operator=(const T& v) {
        SetValue(v);
        return *this;
    }

    [[nodiscard]] Subscription Subscribe(std::function<void(const T&)> fn) {
        auto keep = observers_;
        Subscription s = keep->Add(std::move(fn));
        keep->CallOne(keep->LastId(), value_);
        return s;
    }
    // Subscribes without the immediate call: only changes are seen.
    [[nodiscard]] Subscription SubscribeChanges(std::function<void(const T&)> fn) {
        return observers_->Add(std::move(fn));
    }

    size_t SubscriberCount() const { return observers_->Count(); }

private:
    // The subscribers get a copy: one of them may destroy the property's owner, and the ones after it
    // must not read the value from freed memory.
    void NotifyCurrent() {
        if (observers_->Empty()) return;
        const T current = value_;
        observers_->Notify(current);
    }

    T value_;
    std::shared_ptr<detail::Observers<T>> observers_;
};

// A read-only view of a property, for classes that publish a value they alone may set.
template <class T>
class ReadOnlyReactiveProperty {
public:
    explicit ReadOnlyReactiveProperty(ReactiveProperty<T>& p) : p_(&p) {}
    const T& Value() const { return p_->Value(); }
    [[nodiscard]] Subscription Subscribe(std::function<void(const T&)> fn) const { return p_->Subscribe(std::move(fn)); }

private:
    ReactiveProperty<T>* p_;
};

}  // namespace engine
