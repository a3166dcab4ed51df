#include "engine/ui/DrawList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

std::vector<Canvas*> RootCanvases(Scene& scene) {
    std::vector<Canvas*> out;
    for (Canvas* c : scene.System<EventSystem>().Canvases())
        if (c->IsActiveAndEnabled() && !c->IsDestroying() && c->IsRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    return out;
}

namespace {

struct Walker {
    const std::function<bool(const ElementVisit&)>& visit;
    Canvas* canvas;

    void Visit(GameObject& g, const Mat4& parentMatrix, const GroupState& parentGroup, bool isCanvas) {
        if (!g.ActiveInHierarchy() || g.IsDestroying()) return;
        ElementVisit v;
        v.object = &g;
        v.rect = g.GetComponent<RectTransform>();
        if (v.rect) v.rect->Sync();
        v.canvas = canvas;
        v.toCanvas = isCanvas ? Mat4(1.0f) : parentMatrix * LocalMatrix(g.transform());
        v.group = parentGroup;
        for (auto* group : g.GetComponents<CanvasGroup>())
            if (group->Enabled()) v.group.Add(*group);
        if (!visit(v)) return;
        const auto& children = g.Children();
        for (size_t i = 0; i < children.size(); ++i) Visit(*children[i], v.toCanvas, v.group, false);
    }
};

}  // namespace

void VisitElements(Scene& scene, const std::function<bool(const ElementVisit&)>& visit) {
    for (Canvas* c : RootCanvases(scene)) {
        Walker w{visit, c};
        w.Visit(c->gameObject(), Mat4(1.0f), GroupState{}, true);
    }
}

std::vector<DrawItem> CollectDrawList(Scene& scene) {
    std::vector<DrawItem> items;
    VisitElements(scene, [&items](const ElementVisit& v) {
        if (v.group.alpha <= 0.0f) return false;  // nothing under it shows either
        for (auto* b : v.object->GetComponents<Button>()) b->TargetGraphic();
        for (auto* g : v.object->GetComponents<Graphic>())
            if (g->Enabled()) items.push_back(DrawItem{g, v.canvas, v.toCanvas, v.group.alpha, g->StateTint()});
        return true;
    });
    return items;
}

namespace {

// The enabled button on `g` or the nearest above it, up to the canvas object.
Button* ButtonFor(GameObject& g, const Canvas* canvas) {
    const GameObject* stop = canvas ? &canvas->gameObject() : nullptr;
    for (GameObject* p = &g; p; p = p->Parent()) {
        for (auto* b : p->GetComponents<Button>())
            if (b->Enabled()) return b;
        if (p == stop) break;
    }
    return nullptr;
}

}  // namespace

HitResult HitTest(Scene& scene, Vec2 screenPoint) {
    std::vector<Canvas*> canvases = RootCanvases(scene);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        Vec2 p = canvas->ScreenToCanvas(screenPoint);
        Graphic* top = nullptr;
        std::function<bool(const ElementVisit&)> visit = [&](const ElementVisit& v) {
            // Invisible or see-through groups let the tap through, with everything under them.
            if (v.group.alpha <= 0.0f || !v.group.blocksRaycasts) return false;
            for (auto* g : v.object->GetComponents<Graphic>())
                if (g->Enabled() && g->RaycastTarget() && DrawnRectContains(v.toCanvas, g->LocalRect(), p)) top = g;
            return true;
        };
        Walker w{visit, canvas};
        w.Visit(canvas->gameObject(), Mat4(1.0f), GroupState{}, true);
        if (top) return HitResult{top, ButtonFor(top->gameObject(), canvas), canvas};
    }
    return {};
}

}  // namespace engine::ui
