/*
 * Turns the canvases into a draw list and finds what lies under a screen point, both through the
 * same walk. Walker hands the matrix, group state and layout frame down from parent to child, so
 * no object has to climb to its ancestors for them. Drawing goes through the canvases bottom first
 * and hit testing top first; inside a canvas both use draw order, so the last graphic hit is the
 * topmost.
 */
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
    // The sort must be stable: canvases of equal order keep the waking order in which the event
    // system lists them.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    return out;
}

namespace {

// The enabled components of type T on `g`, without making a list.
template <class T, class Fn>
void EachEnabled(const GameObject& g, Fn&& fn) {
    for (const auto& c : g.Components())
        if (!c->IsDestroying() && c->Enabled())
            if (auto* t = dynamic_cast<T*>(c.get())) fn(*t);
}

struct Walker {
    const std::function<bool(const ElementVisit&)>& visit;
    Canvas* canvas;

    void Start() {
        GameObject& g = canvas->gameObject();
        GameObject* parent = g.Parent();
        // Group state starts afresh here, so groups above the root canvas have no effect, in
        // agreement with EffectiveGroup. The layout frame, in contrast, does come from the parent.
        Visit(g, Mat4(1.0f), GroupState{}, parent ? RectTransform::PlainFrame(*parent) : RectTransform::LayoutFrame{},
              true);
    }

    void Visit(GameObject& g, const Mat4& parentMatrix, const GroupState& parentGroup,
               const RectTransform::LayoutFrame& parentFrame, bool isCanvas) {
        if (!g.ActiveInHierarchy() || g.IsDestroying()) return;
        ElementVisit v;
        v.object = &g;
        v.group = parentGroup;
        // One pass over the components: the element's RectTransform, and its enabled groups in order.
        for (const auto& c : g.Components()) {
            if (c->IsDestroying()) continue;
            if (auto* group = dynamic_cast<CanvasGroup*>(c.get())) {
                // Added to this object's own copy, so siblings do not affect each other. Nested
                // groups of alpha 0.5 and 0.5 give 0.25.
                if (group->Enabled()) v.group.Add(*group);
            } else if (!v.rect) {
                v.rect = dynamic_cast<RectTransform*>(c.get());
            }
        }
        // Must come before LocalMatrix below, so that the matrix is read after the layout has been
        // synced.
        RectTransform::LayoutFrame frame = v.rect ? v.rect->SyncDown(parentFrame) : RectTransform::PlainFrame(g);
        if (v.rect) v.localRect = frame.LocalRect();
        v.canvas = canvas;
        // The canvas object's own transform is left out, which keeps canvas space independent of
        // where that object sits.
        v.toCanvas = isCanvas ? Mat4(1.0f) : parentMatrix * LocalMatrix(g.transform());
        if (!visit(v)) return;
        const auto& children = g.Children();
        for (size_t i = 0; i < children.size(); ++i) Visit(*children[i], v.toCanvas, v.group, frame, false);
    }
};

}  // namespace

void VisitElements(Scene& scene, const std::function<bool(const ElementVisit&)>& visit) {
    for (Canvas* c : RootCanvases(scene)) {
        Walker w{visit, c};
        w.Start();
    }
}

std::vector<DrawItem> CollectDrawList(Scene& scene) {
    std::vector<DrawItem> items;
    VisitElements(scene, [&items](const ElementVisit& v) {
        if (v.group.alpha <= 0.0f) return false;  // nothing under it shows either
        // Lets a button claim its default graphic before StateTint is asked below; the graphic may
        // have been added after the button woke.
        EachEnabled<Button>(*v.object, [](Button& b) { b.TargetGraphic(); });
        EachEnabled<Graphic>(*v.object, [&](Graphic& g) {
            items.push_back(DrawItem{&g, v.canvas, v.toCanvas, v.group.alpha, g.StateTint(v.group.interactable)});
        });
        return true;
    });
    return items;
}

namespace {

// The enabled button on `g` or the nearest above it, up to the canvas object.
Button* ButtonFor(GameObject& g, const Canvas* canvas) {
    const GameObject* stop = canvas ? &canvas->gameObject() : nullptr;
    for (GameObject* p = &g; p; p = p->Parent()) {
        // A disabled button is passed over and the search goes on upwards. One that is enabled but
        // not interactable is still returned, so it does not hand the tap to a button above it.
        for (auto* b : p->GetComponents<Button>())
            if (b->Enabled()) return b;
        // Tested after the search of the object, so a button on the canvas object itself counts.
        if (p == stop) break;
    }
    return nullptr;
}

}  // namespace

HitResult HitTest(Scene& scene, Vec2 screenPoint) {
    std::vector<Canvas*> canvases = RootCanvases(scene);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        // Converted for each canvas, since scale factors can differ: pixel (400, 200) is (200,
        // 100) at a factor of 2.
        Vec2 p = canvas->ScreenToCanvas(screenPoint);
        Graphic* top = nullptr;
        std::function<bool(const ElementVisit&)> visit = [&](const ElementVisit& v) {
            // Invisible or see-through groups let the tap through, with everything under them.
            if (v.group.alpha <= 0.0f || !v.group.blocksRaycasts) return false;
            EachEnabled<Graphic>(*v.object, [&](Graphic& g) {
                // Later graphics overwrite earlier ones, because the walk meets them in draw
                // order.
                if (g.RaycastTarget() && DrawnRectContains(v.toCanvas, v.localRect, p)) top = &g;
            });
            return true;
        };
        Walker w{visit, canvas};
        w.Start();
        // The first canvas with a hit ends the search, even when the graphic has no button; the
        // result then blocks the canvases below with a null button.
        if (top) return HitResult{top, ButtonFor(top->gameObject(), canvas), canvas};
    }
    return {};
}

}  // namespace engine::ui
