/*
 * Builds ready-made tweens for interface values. Each function hands Tweens::To a getter, a
 * setter, the end value and the duration, then binds the tween with SetTarget. What the lambdas
 * capture follows from that target: the layout tweens are bound to the Transform and so hold a Ptr
 * to the RectTransform, while the others are bound to the very object they change and hold a plain
 * pointer to it.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ProgressRing.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui::UiTweens {

// Setters check liveness themselves: a layout tween is bound to the Transform, which a lone
// RectTransform may not outlive.

Tween AnchorPos(RectTransform& rect, Vec2 end, float duration) {
    Ptr<RectTransform> p(rect);
    // Once the rect is gone the zero is just something to return: the setter then finds the same
    // empty Ptr and writes nothing.
    return Tweens::To([p] { return p ? p->AnchoredPosition() : Vec2(0.0f); },
                      [p](const Vec2& v) {
                          if (p) p->SetAnchoredPosition(v);
                      },
                      end, duration)
        .SetTarget(rect.transform());
}

Tween AnchorPosX(RectTransform& rect, float end, float duration) {
    Ptr<RectTransform> p(rect);
    return Tweens::To([p] { return p ? p->AnchoredPosition().x : 0.0f; },
                      [p](const float& v) {
                          // Writing through the one-axis setter lets an AnchorPosY tween run on
                          // the same rect at the same time; SetAnchoredPosition would overwrite
                          // its y.
                          if (p) p->SetAnchoredPositionX(v);
                      },
                      end, duration)
        .SetTarget(rect.transform());
}

Tween AnchorPosY(RectTransform& rect, float end, float duration) {
    Ptr<RectTransform> p(rect);
    return Tweens::To([p] { return p ? p->AnchoredPosition().y : 0.0f; },
                      [p](const float& v) {
                          if (p) p->SetAnchoredPositionY(v);
                      },
                      end, duration)
        .SetTarget(rect.transform());
}

Tween Size(RectTransform& rect, Vec2 end, float duration) {
    Ptr<RectTransform> p(rect);
    return Tweens::To([p] { return p ? p->Size() : Vec2(0.0f); },
                      [p](const Vec2& v) {
                          if (p) p->SetSize(v);
                      },
                      end, duration)
        .SetTarget(rect.transform());
}

Tween Fade(CanvasGroup& group, float end, float duration) {
    // The tween is bound to the group itself and ends with it, so no liveness check is needed in
    // the lambdas. Binding it to something that outlives the group would need a Ptr here.
    CanvasGroup* g = &group;
    return Tweens::To([g] { return g->Alpha(); }, [g](const float& v) { g->SetAlpha(v); }, end, duration)
        .SetTarget(group);
}

Tween Fade(Graphic& graphic, float end, float duration) {
    Graphic* g = &graphic;
    return Tweens::To([g] { return g->Alpha(); }, [g](const float& v) { g->SetAlpha(v); }, end, duration)
        .SetTarget(graphic);
}

// Moves the alpha along with the other channels, so a Fade on the same graphic competes with it.
// The parameter type is qualified because plain Color names this function inside the namespace.
Tween Color(Graphic& graphic, engine::Color end, float duration) {
    Graphic* g = &graphic;
    return Tweens::To([g] { return g->GetColor(); }, [g](const Vec4& v) { g->SetColor(v); }, end, duration)
        .SetTarget(graphic);
}

Tween Fill(Image& image, float end, float duration) {
    Image* i = &image;
    return Tweens::To([i] { return i->FillAmount(); }, [i](const float& v) { i->SetFillAmount(v); }, end, duration)
        .SetTarget(image);
}

Tween Progress(ProgressRing& ring, float end, float duration) {
    ProgressRing* r = &ring;
    return Tweens::To([r] { return r->Progress(); }, [r](const float& v) { r->SetProgress(v); }, end, duration)
        .SetTarget(ring);
}

}  // namespace engine::ui::UiTweens
