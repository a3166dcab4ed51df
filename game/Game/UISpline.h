#pragma once
// UISpline: the minimap's drawing of the circuit, an interface graphic that draws the track's own
// surface mesh seen from above, flattened onto the ground and scaled into its rectangle, as one filled
// shape in the graphic's colour: vertex for vertex and triangle for triangle the mesh.
//
// The mapping of a ground point (x, z) to a point of the minimap, shared with the dots (UICarDot):
// with minX .. maxX and minZ .. maxZ the track mesh's bounding box and W x H the rectangle,
//   u = (x - minX) * W / rangeZ - W / 2,   v = (z - minZ) * H / rangeZ - H / 2.
// Both axes are scaled by the track's z extent: the z extent fills the height, and along x the
// drawing starts at -W/2 and is W * rangeX / rangeZ wide, so a square rectangle keeps the track's
// proportions. The origin is the rectangle's pivot. A track mesh without depth or width draws nothing.
//
// The outline is built only when the interface asks for it (first shown, a new rectangle, colour or
// track), never every frame.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"

class UISpline : public engine::ui::Graphic {
public:
    // --- Authored: the track surface's mesh in the race scene.
    engine::Ptr<engine::MeshRenderer> Track;

    // Sets Track and redraws.
    void SetTrack(engine::MeshRenderer* track);

    // The minimap point of the ground point (x, z) for a track of `bounds` in a rectangle of `size`.
    // False (and `out` untouched) when the bounds have no extent in x or z.
    static bool MapPoint(engine::Vec2 xz, const engine::Bounds& bounds, engine::Vec2 size, engine::Vec2& out);
    // A colour as the interface stores it, 8 bits per channel: each channel clamped to 0 .. 1, times
    // 255, to the nearest integer (ties to the even one).
    static engine::Color To8Bit(const engine::Color& c);

    const char* TypeName() const override { return "UISpline"; }

protected:
    void Build(engine::ui::UiMeshBuilder& mesh) override;
};
