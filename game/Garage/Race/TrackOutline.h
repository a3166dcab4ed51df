#pragma once
// TrackOutline: a circuit drawn from above as a line, for the race cards: a light line on a dark edge
// along the closed outline, with the finish line marked across it in red. The outline is given once,
// in any units; it is fitted into the element's rectangle keeping its proportions. Edges are feathered
// over a pixel, so the line is smooth at any size.

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace Garage::Race {

class TrackOutline : public engine::ui::Graphic {
public:
    // The closed outline, in order, and the finish: a point on it and the direction across the track
    // there (both in the outline's units; y up).
    void SetOutline(std::vector<engine::Vec2> points, engine::Vec2 finish, engine::Vec2 across);
    const std::vector<engine::Vec2>& Points() const { return _points; }

    // The line's width as a share of the rectangle's shorter side.
    float LineWidth = 0.055f;
    engine::Color LineColor{0.95f, 0.96f, 0.98f, 1.0f};
    engine::Color EdgeColor{0.04f, 0.05f, 0.07f, 0.9f};
    engine::Color FinishColor{0.9f, 0.12f, 0.14f, 1.0f};

    const char* TypeName() const override { return "TrackOutline"; }

protected:
    void Build(engine::ui::UiMeshBuilder& mesh) override;

private:
    std::vector<engine::Vec2> _points;
    engine::Vec2 _finish{0.0f};
    engine::Vec2 _across{1.0f, 0.0f};
};

}  // namespace Garage::Race
