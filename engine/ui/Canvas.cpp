/*
 * Maps a canvas to the screen through one scale factor, from which its size, safe rectangle and
 * point conversions follow. These are worked out from the current screen at each call, while
 * changed settings, waking and destruction mark the layout as changed.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

float CanvasScaling::ScaleFactor(Vec2 screen) const {
    assert(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f && "a canvas needs a reference size");
    float sx = screen.x / referenceResolution.x;
    float sy = screen.y / referenceResolution.y;
    float s = 1.0f;
    switch (mode) {
        case ScaleMode::Expand: s = std::min(sx, sy); break;
        case ScaleMode::MatchWidthOrHeight: {
            float m = Clamp01(matchWidthOrHeight);
            // Blending logarithms makes opposite ratios cancel: with sx = 2, sy = 0.5 and m = 0.5
            // the logs 1 and -1 average to 0, so s = 1, where a plain average would give 1.25.
            s = std::exp2(Lerp(std::log2(sx), std::log2(sy), m));
            break;
        }
    }
    // A screen of zero size gives a factor of 0; 1 stands in because callers divide by the result.
    return s > 0.0f && std::isfinite(s) ? s : 1.0f;
}

Vec2 ScreenSize() { return Vec2(float(Screen::Width()), float(Screen::Height())); }

void Canvas::SetScaling(const CanvasScaling& s) {
    assert(s.referenceResolution.x > 0.0f && s.referenceResolution.y > 0.0f);
    scaling_ = s;
    RectTransform::MarkLayoutChanged();
}

void Canvas::SetFitsSafeArea(bool fits) {
    if (fits == fitsSafeArea_) return;
    fitsSafeArea_ = fits;
    RectTransform::MarkLayoutChanged();
}

Rect Canvas::SafeRect() const {
    const Vec2 size = Size();
    if (!fitsSafeArea_) return Rect{0.0f, 0.0f, size.x, size.y};
    const ScreenInsets in = Screen::SafeArea();
    // The insets are in screen pixels: at a scale factor of 2, a left inset of 100 moves the
    // rectangle's left edge to 50 units.
    const float k = 1.0f / ScaleFactor();
    return Rect{in.left * k, in.bottom * k, size.x - (in.left + in.right) * k,
                size.y - (in.top + in.bottom) * k};
}

bool Canvas::IsRootCanvas() const {
    for (const GameObject* p = gameObject().Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootCanvas() { return FindRootCanvas(gameObject()); }

void Canvas::Awake() {
    RectTransform::MarkLayoutChanged();
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
    // Register skips a canvas it already holds, so its list stays in waking order, which settles
    // equal sort orders.
    scene().System<EventSystem>().Register(this);
}

void Canvas::OnDestroy() { RectTransform::MarkLayoutChanged(); }

Canvas* FindRootCanvas(const GameObject& g) {
    Canvas* found = nullptr;
    // The climb goes on past the first canvas met, so the last one assigned is the outermost.
    for (const GameObject* p = &g; p; p = p->Parent())
        if (auto* c = p->GetComponent<Canvas>()) found = c;
    return found;
}

}  // namespace engine::ui
