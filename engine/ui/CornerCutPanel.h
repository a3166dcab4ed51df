#pragma once
// CornerCutPanel: a panel in one colour (the graphic's) whose chosen corners are cut off at 45
// degrees, `cutSize` reference pixels along each edge (at most half the shorter side).
//
// Defaults: white, cut size 16, all four corners cut.

#include "engine/ui/Graphic.h"

namespace engine::ui {

enum CutCorner : unsigned {
    kCutTopLeft = 1u,
    kCutTopRight = 2u,
    kCutBottomRight = 4u,
    kCutBottomLeft = 8u,
    kCutAll = 15u,
};

class CornerCutPanel : public Graphic {
public:
    float CutSize() const { return cutSize_; }
    // At least 0.
    void SetCutSize(float s);
    unsigned Corners() const { return corners_; }
    // A combination of CutCorner bits.
    void SetCorners(unsigned corners);

    const char* TypeName() const override { return "CornerCutPanel"; }

protected:
    void Build(UiMeshBuilder& mesh) override;

private:
    float cutSize_ = 16.0f;
    unsigned corners_ = kCutAll;
};

}  // namespace engine::ui
