/*
 * Keeps the object tree and the active state that flows down it. Attach gives a component its
 * owner and registers it with the scene. SetActive and SetParent both end in RefreshActive, which
 * tells the scene about each component whose state changed and then descends to the children.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    auto t = std::unique_ptr<Transform>(new Transform());
    // The raw pointer is taken before ownership moves into components_, where the Transform is the
    // first entry.
    transform_ = t.get();
    Attach(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c) {
    assert(!IsDestroying() && "AddComponent on an object that is being destroyed");
    // The owner must be set before Register, because the component finds its scene and transform
    // through it.
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    scene_->Register(raw);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::RefreshActive() {
    // Looking one level up is enough: the parent's flag is already updated when the recursion gets
    // here.
    bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // An unchanged state ends the descent. A child switched off by its own flag stays inactive
    // when its parent wakes, and so does its whole subtree.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Copy: callbacks may add components.
    std::vector<Component*> list;
    for (auto& c : components_) list.push_back(c.get());
    for (auto* c : list) {
        if (c->IsDestroying()) continue;
        if (now)
            scene_->Activated(c);
        else
            scene_->Deactivated(c);
    }
    // Copied for the same reason: a callback may reparent a child and change children_ during the
    // loop.
    auto children = children_;
    for (auto* child : children) child->RefreshActive();
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (GameObject* p = parent; p; p = p->parent_)
        assert(p != this && "SetParent would make a cycle");
    Vec3 pos{};
    Quat rot{};
    Vec3 scale{};
    // The world pose has to be read while the old parent is still linked.
    if (worldPositionStays) {
        pos = transform_->Position();
        rot = transform_->Rotation();
        scale = transform_->LossyScale();
    }
    scene_->HierarchyChanged();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    transform_->MarkChanged();  // the world pose may have moved with the new parent
    if (worldPositionStays) {
        transform_->SetPosition(pos);
        transform_->SetRotation(rot);
        Vec3 ps = parent_ ? parent_->transform_->LossyScale() : Vec3(1.0f);
        // World scale 2 under a parent of scale 4 gives local 0.5; a zero parent scale cannot be
        // divided out, so the world value is used as it is.
        auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
        transform_->SetLocalScale(Vec3(div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)));
    }
    // The new parent may differ in activity from the old one.
    RefreshActive();
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        // Takes one name per pass: "a/b" looks for "a" here, then "b" among that child's children.
        // An empty path returns this object, and the first live match wins among equal names.
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* c : at->children_)
            if (!c->IsDestroying() && c->name_ == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
    if (!parent_) return name_;
    return parent_->Path() + "/" + name_;
}

}  // namespace engine
