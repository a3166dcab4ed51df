#pragma once
// The observer list behind ReactiveProperty and Subject. Notifying is re-entrant and safe against
// changes from inside a handler: an observer added during a notification is not called by it, one
// removed during it is not called again.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/reactive/Subscription.h"

namespace engine::detail {

template <class T>
class Observers : public std::enable_shared_from_this<Observers<T>> {
public:
    using Fn = std::function<void(const T&)>;

    Subscription Add(Fn fn) {
        uint64_t id = nextId_++;
        entries_.push_back({id, std::move(fn), true});
        std::weak_ptr<Observers> weak = this->shared_from_this();
        return Subscription([weak, id] {
            if (auto self = weak.lock()) self->Remove(id);
        });
    }

    // Calls the entry with `id` alone (the immediate first call of a new subscriber).
    void CallOne(uint64_t id, const T& v) {
        ++depth_;
        for (auto& e : entries_)
            if (e.id == id && e.alive) {
                e.fn(v);
                break;
            }
        EndNotify();
    }
    uint64_t LastId() const { return nextId_ - 1; }

    void Notify(const T& v) {
        if (entries_.empty()) return;
        auto keep = this->shared_from_this();  // a handler may destroy the owner of this list
        size_t n = entries_.size();
        ++depth_;
        // A deque keeps elements in place as observers are added, and removed ones stay until the
        // outermost notification ends, so calling through a reference is safe.
        for (size_t i = 0; i < n; ++i)
            if (entries_[i].alive) entries_[i].fn(v);
        EndNotify();
    }

    // No subscriber at all, ended ones still awaiting removal included.
    bool Empty() const { return entries_.empty(); }

    size_t Count() const {
        size_t n = 0;
        for (auto& e : entries_)
            if (e.alive) ++n;
        return n;
    }

private:
    struct Entry {
        uint64_t id;
        Fn fn;
        bool alive = true;
    };
    void EndNotify() {
        if (--depth_ == 0 && dirty_) {
            std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
            dirty_ = false;
        }
    }
    void Remove(uint64_t id) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].id == id && entries_[i].alive) {
                if (depth_ > 0) {
                    entries_[i].alive = false;
                    dirty_ = true;
                } else {
                    entries_.erase(entries_.begin() + ptrdiff_t(i));
                }
                return;
            }
    }
    std::deque<Entry> entries_;
    uint64_t nextId_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine::detail
