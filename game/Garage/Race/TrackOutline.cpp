/*
 * Builds the mesh of a small circuit drawing. SetOutline stores the points and finish and marks
 * the graphic dirty; Build scales them into the rectangle and layers a dark band, a light band and
 * the finish bar. Band and Bar share one cross-section of four vertices, whose outer two are
 * transparent to give soft edges.
 */
#include "game/Garage/Race/TrackOutline.h"

#include <algorithm>

namespace Garage::Race {

namespace ui = engine::ui;
using engine::Vec2;

namespace {

constexpr float kFeather = 1.2f;

// A band of `halfWidth` each side of the closed line through `p`, with feathered edges.
void Band(ui::UiMeshBuilder& mesh, const std::vector<Vec2>& p, float halfWidth, const engine::Color& color) {
    const size_t n = p.size();
    // Fewer than three points cannot enclose anything, so nothing is added.
    if (n < 3) return;
    const engine::Color clear(color.x, color.y, color.z, 0.0f);
    // The mesh may already hold vertices, as it does for the second band, so indices count from
    // here.
    const uint32_t first = uint32_t(mesh.VertexCount());
    for (size_t i = 0; i < n; ++i) {
        // The direction at a point runs from its previous neighbour to its next one, wrapping at
        // the ends. Where those two coincide the length is zero, and a fixed side vector avoids
        // dividing by it.
        const Vec2 along = p[(i + 1) % n] - p[(i + n - 1) % n];
        const float len = glm::length(along);
        const Vec2 side = len > 0.0f ? Vec2(-along.y, along.x) / len : Vec2(0.0f, 1.0f);
        const float offsets[4] = {halfWidth + kFeather, halfWidth, -halfWidth, -halfWidth - kFeather};
        for (int k = 0; k < 4; ++k)
            mesh.AddVertex(p[i] + side * offsets[k], k == 0 || k == 3 ? clear : color);
    }
    for (size_t i = 0; i < n; ++i) {
        // The modulo joins the last point back to the first, closing the loop. Each segment gets
        // three quads: feather, solid, feather.
        const uint32_t a = first + uint32_t(i * 4), b = first + uint32_t(((i + 1) % n) * 4);
        for (uint32_t k = 0; k < 3; ++k) mesh.AddQuad(a + k, b + k, b + k + 1, a + k + 1);
    }
}

// A short feathered bar from `from` to `to`, `halfWidth` thick each side.
void Bar(ui::UiMeshBuilder& mesh, Vec2 from, Vec2 to, float halfWidth, const engine::Color& color) {
    const Vec2 d = to - from;
    const float len = glm::length(d);
    if (len <= 0.0f) return;
    const Vec2 u = d / len, s(-u.y, u.x);
    const engine::Color clear(color.x, color.y, color.z, 0.0f);
    const float w[4] = {halfWidth + kFeather, halfWidth, -halfWidth, -halfWidth - kFeather};
    const uint32_t first = uint32_t(mesh.VertexCount());
    for (const Vec2 end : {from, to})
        for (int k = 0; k < 4; ++k) mesh.AddVertex(end + s * w[k], k == 0 || k == 3 ? clear : color);
    for (uint32_t k = 0; k < 3; ++k) mesh.AddQuad(first + k, first + 4 + k, first + 5 + k, first + k + 1);
}

}  // namespace

void TrackOutline::SetOutline(std::vector<Vec2> points, Vec2 finish, Vec2 across) {
    _points = std::move(points);
    _finish = finish;
    const float len = glm::length(across);
    // Stored at unit length, since Build multiplies it by the line width; a zero direction falls
    // back to horizontal.
    _across = len > 0.0f ? across / len : Vec2(1.0f, 0.0f);
    SetDirty();
}

void TrackOutline::Build(ui::UiMeshBuilder& mesh) {
    if (_points.size() < 3) return;
    Vec2 lo(1e30f), hi(-1e30f);
    for (const Vec2& q : _points) {
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    const engine::ui::Rect r = LocalRect();
    const float side = std::min(r.w, r.h);
    // For a side of 200 the width is 11 and the room 167, leaving 16.5 at each end. The dark band
    // reaches 12.1 from the centre line plus 1.2 of feather, so it fits.
    const float width = side * LineWidth;
    // Fit the outline inside the rectangle, less room for the line's edge all round.
    const float room = side - 3.0f * width;
    // The tiny minimum keeps the division below finite when the points all coincide.
    const Vec2 extent = glm::max(hi - lo, Vec2(1e-6f));
    // One scale for both axes, taken from the larger extent, keeps the circuit's proportions.
    const float scale = room / std::max(extent.x, extent.y);
    const Vec2 centre(r.x + r.w * 0.5f, r.y + r.h * 0.5f), mid = (lo + hi) * 0.5f;
    std::vector<Vec2> p;
    p.reserve(_points.size());
    for (const Vec2& q : _points) p.push_back(centre + (q - mid) * scale);
    const engine::Color tint = GetColor();
    // Order matters: the wider dark band goes in first, so the light line lies over it and leaves
    // 0.6 of a width showing on either side.
    Band(mesh, p, width * 1.1f, EdgeColor * tint);
    Band(mesh, p, width * 0.5f, LineColor * tint);
    // The finish goes through the same shift and scale as the points, so it stays on the line.
    const Vec2 at = centre + (_finish - mid) * scale;
    Bar(mesh, at - _across * width * 1.6f, at + _across * width * 1.6f, width * 0.55f, FinishColor * tint);
}

}  // namespace Garage::Race
