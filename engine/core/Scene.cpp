/*
 * Owns the game objects, takes their components through their lifecycle and runs the frame in a
 * fixed order. A registered component gets Awake and OnEnable once its object is active and no
 * template is being built, then Start in a frame's start pass, which also lists it for updates.
 * Destroy only marks and queues; the callbacks run at the end of Step, and memory is freed last,
 * in Compact, when the lists have dropped their pointers. The current scene is a global that the
 * constructor, Step and the destructor switch.
 */
#include "engine/core/Scene.h"

#include <cassert>

#include "engine/core/FloatMode.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
Scene* g_current = nullptr;
}

Scene::Scene() : previous_(g_current) { g_current = this; }

Scene::~Scene() {
    tearingDown_ = true;
    Scene* saved = g_current;
    g_current = this;  // callbacks during teardown see this scene
    std::vector<GameObject*> roots = Roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) KillTree(*it);
    for (auto& g : objects_)
        if (!g->IsDestroying()) KillTree(g.get());
    Compact();
    objects_.clear();
    // Systems go after the objects, so that teardown callbacks can still reach them.
    systemRun_.clear();
    systems_.clear();
    // If this scene was current, the one it displaced returns; if another was, that one stays
    // current.
    g_current = (saved == this) ? previous_ : saved;
}

Scene* Scene::Current() { return g_current; }

GameObject& Scene::CreateGameObject(std::string name, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& g = *owned;
    objects_.push_back(std::move(owned));
    if (parent) g.SetParent(parent, false);
    return g;
}

// Builds the template with Awake held back: while buildDepth_ is above zero, Activated only queues
// it. A template instantiated inside another's build raises the depth to 2, and only the outermost
// call, back at 0, wakes the components, so Awake finds the whole tree in place.
GameObject& Scene::Instantiate(const Template& t, GameObject* parent) {
    assert(t.build && "Instantiate of an empty template");
    size_t before = objects_.size();
    ++buildDepth_;
    GameObject* root = nullptr;
    try {
        root = &t.build(*this);
    } catch (...) {
        // Leave nothing half-built behind.
        for (size_t i = before; i < objects_.size(); ++i)
            if (!objects_[i]->IsDestroying() && !objects_[i]->Parent()) KillTree(objects_[i].get());
        // The first pass took the new objects without a parent, along with their trees. This one
        // takes those the build attached to an object that existed before.
        for (size_t i = before; i < objects_.size(); ++i)
            if (!objects_[i]->IsDestroying()) KillTree(objects_[i].get());
        --buildDepth_;
        needsCompaction_ = true;
        if (!inFrame_) Compact();
        if (buildDepth_ == 0) FlushAwakes();
        throw;
    }
    // The parent is set before the flush, so that Awake sees the final hierarchy and an inactive
    // parent holds Awake back.
    if (parent) root->SetParent(parent, false);
    if (--buildDepth_ == 0) FlushAwakes();
    return *root;
}

void Scene::Register(Component* c) {
    HierarchyChanged();
    // The running number is the sort key that keeps the update lists in registration order,
    // however late a component starts.
    c->order_ = ++registered_;
    components_.push_back(c);
    pendingStart_.push_back(c);
    startsDirty_ = true;
    if (c->owner_->ActiveInHierarchy()) Activated(c);
}

void Scene::Activated(Component* c) {
    if (buildDepth_ > 0) {
        // Switching an object on and off during a build can bring a component here twice; the flag
        // keeps it in the queue once.
        if (!c->awakeQueued_ && !c->awoken_) {
            c->awakeQueued_ = true;
            pendingAwake_.push_back(c);
        }
        if (c->awoken_ && c->enabled_ && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            c->OnEnable();
        }
        return;
    }
    if (!c->awoken_) {
        // Set before the call, so that an activation from within Awake does not run Awake again.
        c->awoken_ = true;
        c->Awake();
        // Awake may have destroyed the component or switched its object off; OnEnable must not
        // follow then.
        if (c->IsDestroying() || !c->owner_->ActiveInHierarchy()) return;
    }
    if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        // A component that was inactive may still be waiting for its Start, so RunStarts has to
        // look through the list again.
        startsDirty_ = true;
        c->OnEnable();
    }
}

void Scene::Deactivated(Component* c) {
    // OnDisable pairs with OnEnable: a component that never got the one does not get the other.
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
}

void Scene::FlushAwakes() {
    // Awake may instantiate more templates; those flush themselves (depth is 0 again here).
    auto list = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (auto* c : list) {
        // Cleared even if the component is skipped below, so that a later activation during a
        // build can queue it again.
        c->awakeQueued_ = false;
        if (c->IsDestroying() || !c->owner_->ActiveInHierarchy()) continue;
        Activated(c);
    }
}

void Scene::Destroy(Object* target) {
    if (!target || target->IsDestroying()) return;
    HierarchyChanged();
    if (auto* g = dynamic_cast<GameObject*>(target))
        MarkTree(g);
    else
        target->MarkDestroying();
    // Only the top of a tree is queued, since KillTree reaches the rest. The children are marked
    // already, so a later Destroy of one returns early.
    pendingDestroy_.push_back(target);
}

void Scene::MarkTree(GameObject* g) {
    g->MarkDestroying();
    for (auto& c : g->components_) c->MarkDestroying();
    for (auto* child : g->children_) MarkTree(child);
}

void Scene::DestroyImmediate(Object* target) {
    if (!target || !target->LifeRecord()->object) return;
    if (auto* g = dynamic_cast<GameObject*>(target))
        KillTree(g);
    else
        KillComponent(static_cast<Component*>(target));
    needsCompaction_ = true;
    // During a frame the start and update loops walk these lists by index, so erasing and freeing
    // wait for RemoveDestroyed.
    if (!inFrame_) Compact();
}

// Order matters: OnDisable, then OnDestroy, then Kill. Handles to the component still work in the
// first two callbacks and read as empty once Kill runs its AtDestroy callbacks. A component that
// never woke gets no OnDestroy.
void Scene::KillComponent(Component* c) {
    if (!c->LifeRecord()->object) return;
    HierarchyChanged();
    assert(c != c->owner_->transform_ || c->owner_->IsDestroying());
    c->MarkDestroying();
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    c->Kill();
    needsCompaction_ = true;
}

void Scene::KillTree(GameObject* g) {
    if (!g->LifeRecord()->object) return;
    HierarchyChanged();
    MarkTree(g);
    // Components of this object first, then the children, then the object itself: a component's
    // OnDestroy may still reach its children.
    std::vector<Component*> comps;
    for (auto& c : g->components_) comps.push_back(c.get());
    for (auto* c : comps) KillComponent(c);
    // A copy, because each child erases itself from children_ while it is killed: this object
    // counts as live until its own Kill below.
    auto children = g->children_;
    for (auto* child : children) KillTree(child);
    if (g->parent_ && g->parent_->LifeRecord()->object) std::erase(g->parent_->children_, g);
    g->Kill();
    needsCompaction_ = true;
}

void Scene::RemoveDestroyed() {
    // OnDestroy may queue further objects; looping until the queue is empty removes them in the
    // same frame.
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (Object* o : batch) {
            // An entry is dead already if, say, DestroyImmediate took it later in the same frame.
            if (!o->LifeRecord()->object) continue;
            if (auto* g = dynamic_cast<GameObject*>(o))
                KillTree(g);
            else
                KillComponent(static_cast<Component*>(o));
        }
    }
    if (needsCompaction_) Compact();
}

void Scene::Compact() {
    needsCompaction_ = false;
    HierarchyChanged();
    // The null test is for pendingStart_, where RunStarts blanks the slots of components it has
    // started.
    auto dead = [](Component* c) { return !c || !c->LifeRecord()->object; };
    std::erase_if(components_, dead);
    std::erase_if(pendingStart_, dead);
    std::erase_if(pendingAwake_, dead);
    std::erase_if(updaters_, dead);
    std::erase_if(lateUpdaters_, dead);
    // Memory is freed only now, after no list refers to it.
    for (auto& g : objects_) {
        // A dead object is freed whole by the last step, components included.
        if (!g->LifeRecord()->object) continue;
        std::erase_if(g->components_, [](const std::unique_ptr<Component>& c) { return !c->LifeRecord()->object; });
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return !g->LifeRecord()->object; });
}

// For "Car/Wheel/Tyre" the root must be named "Car", and "Wheel/Tyre" goes to FindChild. Roots may
// share a name: if one lacks an active match, the search goes on to the next.
GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (auto& g : objects_) {
        if (g->parent_ || g->IsDestroying() || !g->ActiveInHierarchy() || g->Name() != rootName) continue;
        if (slash == std::string_view::npos) return g.get();
        GameObject* found = g->FindChild(path.substr(slash + 1));
        if (found && found->ActiveInHierarchy()) return found;
    }
    return nullptr;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> out;
    for (auto& g : objects_)
        if (!g->parent_ && !g->IsDestroying()) out.push_back(g.get());
    return out;
}

void Scene::AddSystem(std::type_index type, std::unique_ptr<FrameSystem> s, unsigned phases, int order) {
    // Finds the first entry with a greater order, so systems of equal order stay in the order they
    // were added: a new 10 among 0, 10, 20 lands just before 20.
    auto it = std::find_if(systems_.begin(), systems_.end(), [order](const SystemEntry& e) { return e.order > order; });
    systems_.insert(it, SystemEntry{type, std::move(s), phases, order});
    systemRun_.clear();
    for (auto& e : systems_) systemRun_.emplace_back(e.system.get(), e.phases);
}

void Scene::RunSystems(FramePhase phase) {
    // Index loop: a system may be made while another runs; it joins from the next phase on.
    for (size_t i = 0; i < systemRun_.size(); ++i) {
        auto [sys, phases] = systemRun_[i];
        if (phases & PhaseBit(phase)) sys->Run(phase, clock_);
    }
}

namespace {
// Inserts `c` into `list`, which is kept in registration order (a component usually starts after
// every one already listed, so this is mostly an append).
void InsertInOrder(std::vector<Component*>& list, Component* c, uint64_t (*order)(const Component*)) {
    if (list.empty() || order(list.back()) < order(c)) {
        list.push_back(c);
        return;
    }
    // With orders 2, 5, 9 in the list, a component of order 7 goes in before 9.
    auto at = std::upper_bound(list.begin(), list.end(), c,
                               [order](const Component* a, const Component* b) { return order(a) < order(b); });
    list.insert(at, c);
}
}  // namespace

inline bool Scene::Live(const Component* c) {
    return c->enabled_ && c->owner_->ActiveInHierarchy() && !c->IsDestroying();
}

void Scene::Enlist(Component* c) {
    auto order = [](const Component* x) { return x->order_; };
    if (c->wantsUpdate_) InsertInOrder(updaters_, c, order);
    if (c->wantsLateUpdate_) InsertInOrder(lateUpdaters_, c, order);
}

void Scene::RunStarts() {
    if (!startsDirty_) return;
    // Cleared before the loop, so that a component registered or enabled by a Start raises it
    // again for the next pass.
    startsDirty_ = false;
    // The size is read anew each round: a component registered by a Start is appended and can
    // start in this same pass. Those skipped as inactive stay in the list.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c || c->started_ || !c->awoken_ || !c->IsActiveAndEnabled()) continue;
        c->started_ = true;
        pendingStart_[i] = nullptr;
        Enlist(c);
        c->Start();
    }
    std::erase_if(pendingStart_, [](Component* c) { return !c || c->started_; });
}

// Only started components are listed, and only RunStarts lists them, so the lists do not grow while
// these run; components added during the loop wait for their Start next frame, as before.
void Scene::RunUpdates() {
    bool dropped = false;
    const size_t n = updaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updaters_[i];
        // Checked right before the call, as an earlier Update may have disabled or destroyed this
        // one. A disabled component stays listed and resumes once enabled.
        if (!c->wantsUpdate_ || !Live(c)) continue;
        c->Update();
        dropped |= !c->wantsUpdate_;
    }
    // Dropped only after the loop, since erasing inside it would shift the indices.
    if (dropped) std::erase_if(updaters_, [](const Component* c) { return !c->wantsUpdate_; });
}

void Scene::RunLateUpdates() {
    bool dropped = false;
    const size_t n = lateUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateUpdaters_[i];
        if (!c->wantsLateUpdate_ || !Live(c)) continue;
        c->LateUpdate();
        dropped |= !c->wantsLateUpdate_;
    }
    if (dropped) std::erase_if(lateUpdaters_, [](const Component* c) { return !c->wantsLateUpdate_; });
}

void Scene::Step(float dt) {
    const FlushSubnormals flush;
    Scene* saved = g_current;
    g_current = this;
    inFrame_ = true;

    clock_.unscaledDeltaTime = dt;
    // With dt 0.02 and timeScale 0.5 the game advances 0.01; paused, it advances 0 while the
    // unscaled clock runs on.
    clock_.deltaTime = clock_.paused ? 0.0f : dt * clock_.timeScale;
    clock_.unscaledTime += dt;
    clock_.time += double(clock_.deltaTime);

    // 1.
    input_.Sample();
    if (clock_.paused) input_.Withhold();
    RunSystems(FramePhase::FrameStart);
    // 2.
    RunStarts();
    // 3.
    RunUpdates();
    // 4.
    RunSystems(FramePhase::Advance);
    // 5.
    RunLateUpdates();
    RunSystems(FramePhase::AfterLateUpdate);
    // 6.
    RunSystems(FramePhase::EndOfFrame);
    // 7.
    RemoveDestroyed();

    ++clock_.frameCount;
    inFrame_ = false;
    g_current = saved;
}

void Scene::SetPaused(bool paused) {
    if (paused == clock_.paused) return;
    clock_.paused = paused;
    // The frame that pauses or resumes is the pause menu's: the rest of it gives the game no input.
    // The step under way keeps the time it began with; the next one stands still (or runs again).
    if (inFrame_) input_.Withhold();
}

void Scene::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void Scene::StepSeconds(double seconds, float dt) {
    // Unscaled time is the measure, so the loop also ends while paused. The small margin keeps a
    // tiny rounding shortfall from costing an extra step. From time 0, one second at dt 0.25 takes
    // 4 steps; 1.1 seconds takes 5, ending at 1.25.
    double end = clock_.unscaledTime + seconds - 1e-9;
    while (clock_.unscaledTime < end) Step(dt);
}

}  // namespace engine
