/*
 * Builds the panel as a triangle fan around its centre. Build goes round the outline, taking two
 * points from a cut corner and one from a plain corner, and the setters ask for new geometry only
 * when the cleaned-up value really differs.
 */
#include "engine/ui/CornerCutPanel.h"

#include <algorithm>
#include <vector>

namespace engine::ui {

void CornerCutPanel::SetCutSize(float s) {
    s = std::max(s, 0.0f);
    if (s == cutSize_) return;
    cutSize_ = s;
    SetDirty();
}

void CornerCutPanel::SetCorners(unsigned corners) {
    // Unknown bits are dropped before the comparison, so they alone do not count as a change.
    corners &= kCutAll;
    if (corners == corners_) return;
    corners_ = corners;
    SetDirty();
}

void CornerCutPanel::Build(UiMeshBuilder& mesh) {
    Rect r = LocalRect();
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    // Two cuts on one side may meet but not cross: a 100 by 20 panel with cut size 16 gets s = 10.
    const float s = std::min(cutSize_, 0.5f * std::min(r.w, r.h));
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    auto cut = [this, s](unsigned corner) { return s > 0.0f && (corners_ & corner) != 0; };

    // The outline counter-clockwise from the bottom left.
    std::vector<Vec2> points;
    auto add = [&points](Vec2 p) {
        // Cuts that meet share a point; adding it twice would give the fan a triangle without
        // area.
        if (points.empty() || points.back() != p) points.push_back(p);
    };
    if (cut(kCutBottomLeft)) {
        add({x0, y0 + s});
        add({x0 + s, y0});
    } else {
        add({x0, y0});
    }
    if (cut(kCutBottomRight)) {
        add({x1 - s, y0});
        add({x1, y0 + s});
    } else {
        add({x1, y0});
    }
    if (cut(kCutTopRight)) {
        add({x1, y1 - s});
        add({x1 - s, y1});
    } else {
        add({x1, y1});
    }
    if (cut(kCutTopLeft)) {
        add({x0 + s, y1});
        add({x0, y1 - s});
    } else {
        add({x0, y1});
    }
    // The same check for the last point against the first, which add does not compare: with both
    // left corners cut to half the height, the two coincide.
    if (points.size() > 1 && points.front() == points.back()) points.pop_back();

    const Color& c = GetColor();
    auto uvOf = [&r](Vec2 p) { return Vec2((p.x - r.x) / r.w, (p.y - r.y) / r.h); };
    // Convex: a fan from the centre.
    Vec2 centre = r.Center();
    uint32_t ci = mesh.AddVertex(centre, c, uvOf(centre));
    uint32_t first = uint32_t(mesh.vertices.size());
    for (Vec2 p : points) mesh.AddVertex(p, c, uvOf(p));
    uint32_t n = uint32_t(points.size());
    // The modulo closes the fan: with 8 points, the last triangle joins points 7 and 0.
    for (uint32_t i = 0; i < n; ++i) mesh.AddTriangle(ci, first + i, first + (i + 1) % n);
}

}  // namespace engine::ui
