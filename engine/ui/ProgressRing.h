#pragma once
// ProgressRing: a ring inscribed in the element's rectangle (its diameter the smaller side). The whole
// ring is drawn in the base colour; over it, an arc of `progress` (0 .. 1) of the turn in the graphic's
// colour, starting at the top and running clockwise. So progress 0 shows only the base colour and 1
// only the graphic's colour. The two arcs share the turn (the base is drawn only where the progress is
// not), so a ring costs the same whatever its progress.
//
// Defaults: progress 0, base colour white, thickness 8 reference pixels, and segments by size: one per
// 6 reference pixels of the circumference, 16 to 64 for a full turn (a ring 40 pixels across, as in
// the standings, has 21; its corners lie a fifth of a pixel inside the true circle).

#include "engine/ui/Graphic.h"

namespace engine::ui {

class ProgressRing : public Graphic {
public:
    float Progress() const { return progress_; }
    // Clamped to 0 .. 1.
    void SetProgress(float p);
    const Color& BaseColor() const { return baseColor_; }
    void SetBaseColor(const Color& c);
    float Thickness() const { return thickness_; }
    // At least 0; a thickness beyond the radius gives a full disc.
    void SetThickness(float t);
    // The segments of a full turn; 0 while they follow the size.
    int Segments() const { return segments_; }
    // At least 3; 0 gives the segments back to the size.
    void SetSegments(int n);

    const char* TypeName() const override { return "ProgressRing"; }

protected:
    void Build(UiMeshBuilder& mesh) override;

private:
    float progress_ = 0.0f;
    Color baseColor_{1.0f};
    float thickness_ = 8.0f;
    int segments_ = 0;
};

}  // namespace engine::ui
