#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void EventSystem::Register(Canvas* canvas) {
    for (auto& c : canvases_)
        if (c == canvas) return;
    canvases_.emplace_back(canvas);
}

std::vector<Canvas*> EventSystem::Canvases() {
    std::erase_if(canvases_, [](const Ptr<Canvas>& c) { return !c; });
    std::vector<Canvas*> out;
    out.reserve(canvases_.size());
    for (auto& c : canvases_) out.push_back(c.get());
    return out;
}

namespace {
// Every element under `g`, inactive ones included (their positions may still be read). Records what
// it saw in `nodes`, in walk order.
template <class Node>
void SyncTree(const GameObject& g, const RectTransform::LayoutFrame& parentFrame, std::vector<Node>& nodes) {
    size_t at = nodes.size();
    nodes.push_back(Node{&g, nullptr, 0, g.Children().size(), g.Components().size(), g.IsDestroying()});
    if (g.IsDestroying()) {
        nodes[at].stamp = g.transform().ChangeStamp();
        return;
    }
    auto* rt = g.GetComponent<RectTransform>();
    nodes[at].rect = rt;
    RectTransform::LayoutFrame frame = rt ? rt->SyncDown(parentFrame) : RectTransform::PlainFrame(g);
    nodes[at].stamp = g.transform().ChangeStamp();
    for (GameObject* child : g.Children()) SyncTree(*child, frame, nodes);
}

// True when the tree under `g` is exactly as recorded: the same objects in the same places, none of
// their transforms touched since. Only reaches objects through live parents' child lists, so a
// recorded object that has since been deleted is never read.
template <class Node>
bool Unchanged(const GameObject& g, const std::vector<Node>& nodes, size_t& i) {
    if (i >= nodes.size()) return false;
    const Node& n = nodes[i++];
    if (n.object != &g || n.stamp != g.transform().ChangeStamp() || n.destroying != g.IsDestroying() ||
        n.children != g.Children().size() || n.components != g.Components().size())
        return false;
    if (n.destroying) return true;
    // A RectTransform asked to go is no longer found, though it is only removed at the end of the frame.
    if (n.rect && n.rect->IsDestroying()) return false;
    for (const GameObject* child : g.Children())
        if (!Unchanged(*child, nodes, i)) return false;
    return true;
}
}  // namespace

void EventSystem::SyncLayout() {
    std::vector<Canvas*> canvases = Canvases();
    // Forget canvases that are gone (a new one may later live at the same address).
    std::erase_if(layoutCaches_, [&](const auto& entry) {
        return std::find(canvases.begin(), canvases.end(), entry.first) == canvases.end();
    });
    for (Canvas* c : canvases) {
        if (!c->IsRootCanvas()) {
            layoutCaches_.erase(c);
            continue;
        }
        const GameObject& g = c->gameObject();
        const GameObject* parent = g.Parent();
        const uint64_t parentId = parent ? parent->InstanceId() : 0;
        const Vec2 size = c->Size();
        LayoutCache& cache = layoutCaches_[c];
        if (cache.valid && cache.layoutStamp == RectTransform::LayoutStamp() && cache.size == size &&
            cache.parentId == parentId && cache.canvasDestroying == c->IsDestroying()) {
            size_t i = 0;
            if (Unchanged(g, cache.nodes, i) && i == cache.nodes.size()) continue;
        }
        cache.nodes.clear();
        SyncTree(g, parent ? RectTransform::PlainFrame(*parent) : RectTransform::LayoutFrame{}, cache.nodes);
        cache.layoutStamp = RectTransform::LayoutStamp();
        cache.size = size;
        cache.parentId = parentId;
        cache.canvasDestroying = c->IsDestroying();
        cache.valid = true;
    }
}

void EventSystem::Run(FramePhase phase, const Clock&) {
    SyncLayout();
    if (phase != FramePhase::FrameStart) return;

    const Input& in = scene_.input();
    const bool down = in.ButtonWentDown(0);
    const bool up = in.ButtonWentUp(0);
    const Vec2 pos = in.PointerPosition();
    if (down && up) {
        // Both in one frame: still held means the release came first.
        if (in.ButtonHeld(0)) {
            Release(pos);
            Press(pos);
        } else {
            Press(pos);
            Release(pos);
        }
    } else if (down) {
        Press(pos);
    } else if (up) {
        Release(pos);
    }

    if (Button* b = pressed_.get()) {
        // Pressed looks pressed only while the pointer is over it.
        b->SetPressed(HitTest(scene_, in.PointerPosition()).button == b);
    }
}

void EventSystem::Press(Vec2 screenPoint) {
    if (Button* old = pressed_.get()) old->SetPressed(false);
    pressed_.reset();
    HitResult hit = HitTest(scene_, screenPoint);
    if (hit.button && hit.button->IsInteractable()) {
        pressed_ = hit.button;
        hit.button->SetPressed(true);
    }
}

void EventSystem::Release(Vec2 screenPoint) {
    Button* b = pressed_.get();
    pressed_.reset();
    if (!b) return;
    b->SetPressed(false);
    HitResult hit = HitTest(scene_, screenPoint);
    if (hit.button != b || !b->IsInteractable() || !b->IsActiveAndEnabled()) return;
    ++clicks_;
    b->Click();
}

}  // namespace engine::ui
