#pragma once
// Outline: draws the graphic's geometry four more times beneath it, offset diagonally by the effect
// distance in the effect colour, so that a rim shows round it. With useGraphicAlpha the rim's alpha is
// multiplied by each vertex's own alpha, so it fades with the graphic.
//
// Defaults: colour black at half opacity (0, 0, 0, 0.5), distance (1, -1), using the graphic's alpha.

#include "engine/ui/MeshEffect.h"

namespace engine::ui {

class Outline : public MeshEffect {
public:
    const Color& EffectColor() const { return color_; }
    void SetEffectColor(const Color& c);
    Vec2 EffectDistance() const { return distance_; }
    void SetEffectDistance(Vec2 d);
    bool UseGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool on);

    void Modify(UiMeshBuilder& mesh, const Rect& rect) const override;

private:
    Color color_{0.0f, 0.0f, 0.0f, 0.5f};
    Vec2 distance_{1.0f, -1.0f};
    bool useGraphicAlpha_ = true;
};

}  // namespace engine::ui
