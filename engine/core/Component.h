#pragma once
// Component: a piece of behaviour or data attached to a GameObject. The scene calls its callbacks:
//   Awake      once, when the component is created on an active object (after a template's builder
//              has finished, for components made by a template) or when its object first becomes
//              active;
//   OnEnable / OnDisable   when it starts or stops being active and enabled;
//   Start      once, at the start of the first frame in which it is active and enabled;
//   Update     every frame while active and enabled (after Start);
//   LateUpdate every frame after all Updates, timers and tweens;
//   OnDestroy  once, when it is removed (at the end of the frame in which Destroy was asked).
// A component is owned by its GameObject and dies with it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // The object is active in the hierarchy and the component is enabled.
    bool IsActiveAndEnabled() const;

    // Convenience lookups on the owning object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Physics calls this on every component of both objects when a collider starts to overlap a
    // trigger volume; `other` is the collider of the other object.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The base versions mark the component as not needing the call, so the scene stops making it.
    virtual void Update() { wantsUpdate_ = false; }
    virtual void LateUpdate() { wantsLateUpdate_ = false; }
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable was called and OnDisable not since
    bool awakeQueued_ = false;    // waiting for a template's builder to finish
    bool wantsUpdate_ = true;
    bool wantsLateUpdate_ = true;
    uint64_t order_ = 0;  // the scene's registration count when it was added: creation order
};

}  // namespace engine
