#pragma once
// Object: the base of everything that lives in a scene (game objects and components).
// Liveness is shared with every Ptr<T> through a small life record: when the object is destroyed the
// record is cleared, so handles read as empty everywhere and no pointer to a dead object survives.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Object;

namespace detail {
struct Life {
    Object* object = nullptr;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the whole run; never reused.
    uint64_t InstanceId() const { return id_; }

    // False once Destroy has been asked for (the object is still reachable until the end of the frame).
    bool IsDestroying() const { return destroying_; }

    // Runs `fn` when this object is destroyed (after its destroy callbacks). Used to bind subscriptions,
    // timers and tweens to an object's lifetime.
    void AtDestroy(std::function<void()> fn);

    const std::shared_ptr<detail::Life>& LifeRecord() const { return life_; }

protected:
    // Called by the scene when the object is really removed: clears every handle, then runs the
    // AtDestroy callbacks. Idempotent.
    void Kill();
    void MarkDestroying() { destroying_ = true; }

private:
    friend class Scene;
    std::shared_ptr<detail::Life> life_;
    std::vector<std::function<void()>> atDestroy_;
    uint64_t id_;
    bool destroying_ = false;
};

// A handle to a scene object that knows when its target died. Comparing with nullptr, testing it as a
// bool and get() all read a destroyed target as empty.
template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* p) : life_(p ? p->LifeRecord() : nullptr), ptr_(p) {}
    Ptr(T& p) : Ptr(&p) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ptr(const Ptr<U>& o) : life_(o.life_), ptr_(o.ptr_) {}

    T* get() const { return (life_ && life_->object) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Ptr& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ptr& a, const Ptr& b) { return a.get() == b.get(); }
    friend bool operator==(const Ptr& a, const T* b) { return a.get() == b; }

    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }

private:
    template <class U>
    friend class Ptr;
    std::shared_ptr<detail::Life> life_;
    T* ptr_ = nullptr;
};

// True when `o` refers to a live object.
template <class T>
bool IsAlive(const Ptr<T>& p) {
    return static_cast<bool>(p);
}

}  // namespace engine
