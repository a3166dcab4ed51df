#pragma once
// Gradient: tints the graphic with a colour gradient across its rectangle. Each vertex's colour is
// multiplied by the gradient's colour at the vertex's place (its fraction of the way across the
// rectangle in the gradient's direction), so a white graphic shows the gradient itself.
//
// ColorGradient is the value authored for it (a tyre button's selected and default looks, an upgrade
// segment's bought look). Defaults: white to white, bottom to top.

#include "engine/ui/MeshEffect.h"

namespace engine::ui {

struct ColorGradient {
    Color start{1.0f};  // at the left (Horizontal) or the bottom (Vertical)
    Color end{1.0f};    // at the right or the top

    Color Evaluate(float t) const;
    friend bool operator==(const ColorGradient&, const ColorGradient&) = default;
};

enum class GradientDirection { Horizontal, Vertical };

class Gradient : public MeshEffect {
public:
    const ColorGradient& Value() const { return gradient_; }
    void SetValue(const ColorGradient& g);
    GradientDirection Direction() const { return direction_; }
    void SetDirection(GradientDirection d);

    void Modify(UiMeshBuilder& mesh, const Rect& rect) const override;

private:
    ColorGradient gradient_;
    GradientDirection direction_ = GradientDirection::Vertical;
};

}  // namespace engine::ui
