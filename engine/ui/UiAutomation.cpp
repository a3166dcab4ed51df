#include "engine/ui/UiAutomation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

struct Found {
    WidgetInfo info;
    GameObject* object = nullptr;
    Button* button = nullptr;
};

// The plain texts of the enabled labels on `g` and under it that are shown, joined by a space.
// The first enabled component of type T on `g`, or null.
template <class T>
T* FirstEnabled(const GameObject& g) {
    for (const auto& c : g.Components())
        if (!c->IsDestroying())
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->Enabled()) return t;
    return nullptr;
}

// Calls `fn` with each component of type T on `g` (not being destroyed), in order, without making a
// list; stops when `fn` returns false.
template <class T, class Fn>
bool EachOf(const GameObject& g, Fn&& fn) {
    for (const auto& c : g.Components())
        if (!c->IsDestroying())
            if (auto* t = dynamic_cast<T*>(c.get()))
                if (!fn(*t)) return false;
    return true;
}

void CollectLabels(const GameObject& g, std::string& out) {
    if (!g.ActiveInHierarchy() || g.IsDestroying()) return;
    if (!EachOf<CanvasGroup>(
            g, [](const CanvasGroup& group) { return !(group.Enabled() && group.Alpha() <= 0.0f); }))
        return;
    EachOf<Text>(g, [&out](const Text& text) {
        const Text* t = &text;
        if (!t->Enabled() || t->Alpha() <= 0.0f) return true;
        std::string s = t->PlainText();
        if (s.empty()) return true;
        if (!out.empty()) out += ' ';
        out += s;
        return true;
    });
    for (auto* child : g.Children()) CollectLabels(*child, out);
}

bool TakesInputBelow(const GameObject& g) {
    if (!g.ActiveInHierarchy() || g.IsDestroying()) return false;
    if (!EachOf<Graphic>(
            g, [](const Graphic& graphic) { return !(graphic.Enabled() && graphic.RaycastTarget()); }))
        return true;
    for (auto* child : g.Children())
        if (TakesInputBelow(*child)) return true;
    return false;
}

// Whether `g` may be the object at `path` (GameObject::Path): its name ends the path. A cheap test
// before the path itself is made.
bool MayBeAt(const GameObject& g, const std::string& path) {
    const std::string& name = g.Name();
    if (name.size() > path.size() || path.compare(path.size() - name.size(), name.size(), name) != 0)
        return false;
    return name.size() == path.size() || path[path.size() - name.size() - 1] == '/';
}

// The visible widgets, bottom first; with `path` not empty, only the one at that path (if visible).
std::vector<Found> Collect(Scene& scene, const std::string& path = {}) {
    std::vector<Found> out;
    const float referenceScale = ReferenceScaling(scene).ScaleFactor(ScreenSize());
    const Vec2 screenLo = ScreenToReference(scene, Vec2(0.0f)),
               screenHi = ScreenToReference(scene, ScreenSize());
    VisitElements(scene, [&](const ElementVisit& v) {
        if (v.group.alpha <= 0.0f) return false;
        if (!v.rect) return true;
        if (!path.empty() && !MayBeAt(*v.object, path)) return true;
        Button* button = FirstEnabled<Button>(*v.object);
        Graphic* graphic = FirstEnabled<Graphic>(*v.object);
        if (!button && !graphic) return true;
        const Rect& local = v.localRect;
        float alpha = v.group.alpha * (graphic ? graphic->Alpha() : 1.0f);
        if (alpha <= 0.0f || DrawnArea(v.toCanvas, local) <= 0.0f) return true;

        Found f;
        f.object = v.object;
        f.button = button;
        WidgetInfo& w = f.info;
        w.path = v.object->Path();
        if (!path.empty() && w.path != path) return true;
        w.type = button ? "Button" : graphic->TypeName();
        if (button)
            CollectLabels(*v.object, w.text);
        else if (auto* text = dynamic_cast<Text*>(graphic))
            w.text = text->PlainText();
        auto corners = DrawnCorners(v.toCanvas, local);
        Vec2 lo = corners[0], hi = corners[0];
        for (auto& c : corners) {
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        // Into reference coordinates (the same unless this canvas scales differently).
        float k = v.canvas->ScaleFactor() / referenceScale;
        w.rect = Rect::FromMinMax(lo * k, hi * k);
        // Parked off screen (a panel waiting to slide in) is not visible.
        const Vec2 onLo = glm::max(w.rect.Min(), screenLo), onHi = glm::min(w.rect.Max(), screenHi);
        if (!(onLo.x < onHi.x && onLo.y < onHi.y)) return true;
        w.interactable = button ? button->IsInteractable() : v.group.interactable;
        w.takesInput = v.group.blocksRaycasts &&
                       (button ? TakesInputBelow(*v.object) : (graphic && graphic->RaycastTarget()));
        w.alpha = alpha;
        out.push_back(std::move(f));
        return true;
    });
    return out;
}

bool IsUnder(const GameObject* g, const GameObject* ancestor) {
    for (; g; g = g->Parent())
        if (g == ancestor) return true;
    return false;
}

}  // namespace

std::vector<WidgetInfo> VisibleWidgets(Scene& scene) {
    std::vector<WidgetInfo> out;
    for (auto& f : Collect(scene)) out.push_back(std::move(f.info));
    return out;
}

namespace {
// Where a tap at the widget's centre lands.
WidgetMatch MatchOf(Scene& scene, const Found& f) {
    WidgetMatch m{f.info, f.info.rect.Center(), false};
    // A finger only lands on the screen: a widget parked beside it is out of reach.
    const Vec2 at = ReferenceToScreen(scene, m.center);
    const Vec2 screen = ScreenSize();
    const bool onScreen = at.x >= 0.0f && at.y >= 0.0f && at.x <= screen.x && at.y <= screen.y;
    HitResult hit = onScreen ? HitTest(scene, at) : HitResult{};
    if (hit) m.reachable = f.button ? hit.button == f.button : IsUnder(&hit.graphic->gameObject(), f.object);
    return m;
}
}  // namespace

std::optional<WidgetMatch> FindWidget(Scene& scene, const WidgetQuery& query) {
    if (query.path.empty() && query.text.empty()) return std::nullopt;
    std::optional<WidgetMatch> fallback;
    std::vector<Found> all = Collect(scene, query.path);
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const WidgetInfo& w = it->info;
        if (!w.takesInput) continue;
        if (!query.path.empty() && w.path != query.path) continue;
        if (!query.text.empty() && w.text.find(query.text) == std::string::npos) continue;
        WidgetMatch m = MatchOf(scene, *it);
        if (m.reachable) return m;
        if (!fallback) fallback = m;
    }
    return fallback;
}

std::vector<WidgetMatch> VisibleButtons(Scene& scene) {
    std::vector<WidgetMatch> out;
    for (const Found& f : Collect(scene))
        if (f.button && f.info.takesInput) out.push_back(MatchOf(scene, f));
    return out;
}

CanvasScaling ReferenceScaling(Scene& scene) {
    auto canvases = RootCanvases(scene);
    return canvases.empty() ? CanvasScaling{} : canvases.back()->Scaling();
}

Vec2 ReferenceToScreen(Scene& scene, Vec2 p) {
    return ReferenceScaling(scene).CanvasToScreen(p, ScreenSize());
}
Vec2 ScreenToReference(Scene& scene, Vec2 p) {
    return ReferenceScaling(scene).ScreenToCanvas(p, ScreenSize());
}

void PointerDownAt(Scene& scene, Vec2 p) {
    scene.input().PointerDown(ReferenceToScreen(scene, p), 0);
}
void PointerUpAt(Scene& scene, Vec2 p) {
    scene.input().PointerUp(ReferenceToScreen(scene, p), 0);
}
void TapAt(Scene& scene, Vec2 p) {
    PointerDownAt(scene, p);
    PointerUpAt(scene, p);
}

}  // namespace engine::ui
