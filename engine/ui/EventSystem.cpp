#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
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
// Every element under `g`, inactive ones included (their positions may still be read).
void SyncTree(const GameObject& g, const RectTransform::LayoutFrame& parentFrame) {
    if (g.IsDestroying()) return;
    auto* rt = g.GetComponent<RectTransform>();
    RectTransform::LayoutFrame frame = rt ? rt->SyncDown(parentFrame) : RectTransform::PlainFrame(g);
    for (GameObject* child : g.Children()) SyncTree(*child, frame);
}
}  // namespace

void EventSystem::SyncLayout() {
    for (Canvas* c : Canvases()) {
        if (!c->IsRootCanvas()) continue;
        const GameObject& g = c->gameObject();
        SyncTree(g, g.Parent() ? RectTransform::PlainFrame(*g.Parent()) : RectTransform::LayoutFrame{});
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
