#pragma once
// Rect: an axis-aligned rectangle, x and y its bottom-left corner, y up. Used for an element's own
// rectangle (relative to its pivot) and for rectangles in canvas space (reference pixels, origin at the
// bottom left of the canvas).

#include "engine/core/Math.h"

namespace engine::ui {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + w, y + h}; }
    Vec2 Size() const { return {w, h}; }
    Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // Edges included.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    // A point given as fractions of the size (0, 0 bottom left; 1, 1 top right).
    Vec2 PointAt(Vec2 normalized) const { return {x + w * normalized.x, y + h * normalized.y}; }

    static Rect FromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine::ui
