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
// it saw in `nodes`, in walk order (depth first, parents before their children).
template <class Node>
void SyncTree(const GameObject& g, const RectTransform::LayoutFrame& parentFrame, size_t parentIndex,
              std::vector<Node>& nodes) {
    const size_t at = nodes.size();
    nodes.push_back(Node{&g.transform(), nullptr, parentIndex, parentFrame, RectTransform::PlainFrame(g), 0});
    if (g.IsDestroying()) {
        nodes[at].stamp = g.transform().ChangeStamp();
        return;
    }
    auto* rt = g.GetComponent<RectTransform>();
    const RectTransform::LayoutFrame frame = rt ? rt->SyncDown(parentFrame) : nodes[at].frame;
    nodes[at].rect = rt;
    nodes[at].frame = frame;
    nodes[at].stamp = g.transform().ChangeStamp();
    for (GameObject* child : g.Children()) SyncTree(*child, frame, at, nodes);
}

// The same walk over the objects recorded by SyncTree, for a hierarchy that has not changed since:
// the same calls in the same order, without searching each object for its RectTransform again.
template <class Node>
void SyncRecorded(const RectTransform::LayoutFrame& rootFrame, std::vector<Node>& nodes) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        Node& n = nodes[i];
        n.parent = i == 0 ? rootFrame : nodes[n.parentIndex].frame;
        if (n.rect) n.frame = n.rect->SyncDown(n.parent);
        n.stamp = n.transform->ChangeStamp();
    }
}
}  // namespace

void EventSystem::SyncLayout() {
    std::erase_if(canvases_, [](const Ptr<Canvas>& c) { return !c; });
    const uint64_t hierarchy = scene_.HierarchyStamp();
    if (prunedAt_ != hierarchy) {
        // Forget canvases that are gone (a new one may later live at the same address).
        std::erase_if(layoutCaches_, [&](const auto& entry) {
            return std::find(canvases_.begin(), canvases_.end(), entry.first) == canvases_.end();
        });
        prunedAt_ = hierarchy;
    }
    const uint64_t layout = RectTransform::LayoutStamp();
    for (const Ptr<Canvas>& handle : canvases_) {
        const Canvas* c = handle.get();
        LayoutCache& cache = layoutCaches_[c];
        const bool sameHierarchy = cache.valid && cache.hierarchyStamp == hierarchy;
        if (!sameHierarchy) cache.root = c->IsRootCanvas();
        if (!cache.root) {
            cache.nodes.clear();
            cache.hierarchyStamp = hierarchy;
            cache.valid = true;
            continue;
        }
        const Vec2 size = c->Size();
        const Rect safe = c->SafeRect();
        if (sameHierarchy && cache.layoutStamp == layout && cache.size == size && cache.safe == safe) {
            // The same objects in the same places, laid out from the same frames: of the whole walk
            // only the elements whose transforms were moved since have anything to do. Every recorded
            // object is still alive, or the hierarchy stamp would have moved.
            if (Transform::GlobalChangeStamp() == cache.transformsSeen) continue;
            for (LayoutNode& n : cache.nodes) {
                if (n.transform->ChangeStamp() == n.stamp) continue;
                if (n.rect) n.rect->SyncDown(n.parent);
                n.stamp = n.transform->ChangeStamp();
            }
            cache.transformsSeen = Transform::GlobalChangeStamp();
            continue;
        }
        const GameObject& g = c->gameObject();
        const GameObject* parent = g.Parent();
        const RectTransform::LayoutFrame rootFrame = parent ? RectTransform::PlainFrame(*parent) : RectTransform::LayoutFrame{};
        if (sameHierarchy && !cache.nodes.empty()) {
            SyncRecorded(rootFrame, cache.nodes);
        } else {
            cache.nodes.clear();
            SyncTree(g, rootFrame, 0, cache.nodes);
        }
        cache.hierarchyStamp = hierarchy;
        cache.layoutStamp = layout;
        cache.transformsSeen = Transform::GlobalChangeStamp();
        cache.size = size;
        cache.safe = safe;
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

void EventSystem::CancelPress() {
    if (Button* b = pressed_.get()) b->SetPressed(false);
    pressed_.reset();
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
