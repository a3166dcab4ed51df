/*
 * Multiplies vertex colours by a blend chosen by their place in the rectangle; a setter marks the
 * graphic dirty only on a real change, so that Modify runs again.
 */
#include "engine/ui/Gradient.h"

namespace engine::ui {

Color ColorGradient::Evaluate(float t) const {
    t = Clamp01(t);
    return start + (end - start) * t;
}

void Gradient::SetValue(const ColorGradient& g) {
    if (g == gradient_) return;
    gradient_ = g;
    MarkGraphicDirty();
}

void Gradient::SetDirection(GradientDirection d) {
    if (d == direction_) return;
    direction_ = d;
    MarkGraphicDirty();
}

void Gradient::Modify(UiMeshBuilder& mesh, const Rect& rect) const {
    for (UiVertex& v : mesh.vertices) {
        float t = 0.0f;
        // A vertex 50 into a width of 200 gets 0.25; a zero extent gives the start colour.
        if (direction_ == GradientDirection::Horizontal)
            t = rect.w > 0.0f ? (v.position.x - rect.x) / rect.w : 0.0f;
        else
            t = rect.h > 0.0f ? (v.position.y - rect.y) / rect.h : 0.0f;
        v.color *= gradient_.Evaluate(t);
    }
}

}  // namespace engine::ui
