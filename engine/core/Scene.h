#pragma once
// Scene: owns every GameObject of the running game and runs the frame.
//
// One frame (Step), always in this order:
//   1. input is sampled; next-frame calls queued during the last frame run;
//   2. components created since the last frame get their Start (first-run) call;
//   3. every active and enabled component's Update;
//   4. timers, tweens and every-frame streams advance on the scaled clock; trigger volumes are checked;
//   5. every active and enabled component's LateUpdate, then the after-frame streams;
//   6. routines waiting for the end of the frame resume;
//   7. objects destroyed during the frame are removed (OnDisable, OnDestroy, bound subscriptions end);
//   8. the frame is drawn, by the app after Step returns (skipped headless).
// The frame's time is set before step 1. A time scale of 0 freezes the scaled clock, so timers, tweens
// and routines that use DeltaTime stand still, while Update, LateUpdate and input go on. A paused
// scene (SetPaused) freezes the scaled clock the same way, whatever the time scale, and keeps the
// frame's pointer and keys from the game's own reads (see Input.h): only the interface's event system
// sees them, so the pause menu's buttons work and a tap on them reaches nothing underneath.
//
// Step runs one step of the game; an app never steps by the length of its displayed frame but by
// fixed steps, as many as the frame's real time calls for (engine/core/FixedSteps.h).
// Steps 1 to 7 run with subnormal floats flushed to zero (engine/core/FloatMode.h).
//
// The most recently constructed scene is the current one (Scene::Current): Time, Input and the
// reactive and tween helpers work on it.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

// When a frame system runs within the frame (see the order above).
enum class FramePhase {
    FrameStart,       // step 1, after input
    Advance,          // step 4
    AfterLateUpdate,  // step 5, after LateUpdate
    EndOfFrame,       // step 6
};

// A per-scene service that the frame drives at its phase: the timer scheduler, the tween runner,
// the physics world. Made on first use by Scene::System<T>(), destroyed after every object.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void Run(FramePhase phase, const Clock& clock) = 0;
};

// A scene template: a builder that makes an object tree, its components and their authored fields.
struct Template {
    std::string name;
    std::function<GameObject&(Scene&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* Current();

    // A new, active root object (or a child of `parent`).
    GameObject& CreateGameObject(std::string name = "GameObject", GameObject* parent = nullptr);
    // Runs a template's builder; Awake and OnEnable of the components it made run after it returns,
    // in the order they were added. The root keeps its local pose under `parent`.
    GameObject& Instantiate(const Template& t, GameObject* parent = nullptr);

    // Removes an object (with its children) or a component at the end of the frame. Safe to call from
    // the object's own callbacks and more than once.
    void Destroy(Object* target);
    void Destroy(Object& target) { Destroy(&target); }
    // Removes at once. Not for use from inside the target's own callbacks.
    void DestroyImmediate(Object* target);

    // Components of type T in object creation order, then component order; by default only those
    // on objects active in the hierarchy. Objects being destroyed are left out.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& g : objects_) {
            if (g->IsDestroying() || (!includeInactive && !g->ActiveInHierarchy())) continue;
            for (auto* c : g->GetComponents<T>()) out.push_back(c);
        }
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& g : objects_) {
            if (g->IsDestroying() || (!includeInactive && !g->ActiveInHierarchy())) continue;
            if (auto* c = g->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    // A root object by name, or a path "Root/Child/Leaf". Active objects only.
    GameObject* Find(std::string_view path) const;
    std::vector<GameObject*> Roots() const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }

    // Runs one frame of `dt` unscaled seconds (see the order above).
    void Step(float dt);
    // Convenience for tests: `frames` frames of `dt`.
    void StepFrames(int frames, float dt = 1.0f / 60.0f);
    // Steps frames of `dt` until `seconds` of unscaled time have passed.
    void StepSeconds(double seconds, float dt = 1.0f / 60.0f);

    // The pause layer, apart from the time scale: while paused, game time stands still and the game's
    // reads of input see nothing (the interface's event system still gets every event). Pausing or
    // resuming during a frame also keeps the rest of that frame's input from the game, so neither the
    // tap that opens the pause nor the one that closes it reaches anything below the pause menu.
    void SetPaused(bool paused);
    bool Paused() const { return clock_.paused; }

    const Clock& clock() const { return clock_; }
    Clock& clock() { return clock_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }

    // The scene's instance of a frame system, made on first use.
    template <class S>
    S& System() {
        auto key = std::type_index(typeid(S));
        for (auto& e : systems_)
            if (e.type == key) return static_cast<S&>(*e.system);
        auto owned = std::make_unique<S>(*this);
        S& ref = *owned;
        AddSystem(key, std::move(owned), S::kPhases, S::kOrder);
        return ref;
    }

    bool InFrame() const { return inFrame_; }

    // Moves on whenever the shape of the scene changes: an object is made or gets a new parent, a
    // component is added, an object or a component is asked to go or is removed. A cache of what it
    // saw of the hierarchy (the interface's layout pass) is still exact while this has not moved.
    uint64_t HierarchyStamp() const { return hierarchyStamp_; }

private:
    friend class GameObject;
    friend class Component;

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<FrameSystem> system;
        unsigned phases;
        int order;
    };
    void AddSystem(std::type_index type, std::unique_ptr<FrameSystem> s, unsigned phases, int order);
    void RunSystems(FramePhase phase);

    void Register(Component* c);
    void Activated(Component* c);
    void Deactivated(Component* c);
    void FlushAwakes();
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    // Adds a component that has just started to the lists of those the frame calls.
    void Enlist(Component* c);
    // Component::IsActiveAndEnabled, inlined for the frame's loops.
    static bool Live(const Component* c);
    void RemoveDestroyed();
    void KillComponent(Component* c);
    void KillTree(GameObject* g);
    void MarkTree(GameObject* g);
    void Compact();
    void HierarchyChanged() { ++hierarchyStamp_; }

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // every live component, in creation order
    // The started components whose Update (LateUpdate) may still do something, in creation order: a
    // component joins when it starts and leaves once the base callback has run for it (the type does
    // not override it) or when it is removed. The frame walks these instead of every component.
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    uint64_t registered_ = 0;
    uint64_t hierarchyStamp_ = 0;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> pendingAwake_;
    std::vector<Object*> pendingDestroy_;
    std::vector<SystemEntry> systems_;
    std::vector<std::pair<FrameSystem*, unsigned>> systemRun_;  // snapshot in run order
    Clock clock_;
    Input input_;
    int buildDepth_ = 0;
    bool inFrame_ = false;
    bool tearingDown_ = false;
    bool needsCompaction_ = false;
    bool startsDirty_ = false;
    Scene* previous_ = nullptr;
};

// Bit for a phase in FrameSystem::kPhases.
constexpr unsigned PhaseBit(FramePhase p) { return 1u << unsigned(p); }

}  // namespace engine
