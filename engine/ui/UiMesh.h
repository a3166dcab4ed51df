#pragma once
// The geometry a graphic hands to the interface renderer: vertices in the graphic's own space
// (reference pixels, relative to its pivot, y up) and triangles as index triples. Colours are final
// vertex colours; the renderer multiplies them only by the element's canvas-group alpha and its
// button tint (DrawItem). Texture coordinates are 0 .. 1 across the graphic's sprite; the renderer
// maps them into the sprite's place in its atlas (a graphic without a sprite draws plain colour).

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

struct UiVertex {
    Vec3 position{0.0f};
    Color color{1.0f};
    Vec2 uv{0.0f};
};

class UiMeshBuilder {
public:
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle, counter-clockwise or not: no culling

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }
    size_t VertexCount() const { return vertices.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }

    // Returns the new vertex's index.
    uint32_t AddVertex(const UiVertex& v) {
        vertices.push_back(v);
        return uint32_t(vertices.size() - 1);
    }
    uint32_t AddVertex(Vec2 position, const Color& color, Vec2 uv = Vec2(0.0f)) {
        return AddVertex(UiVertex{Vec3(position, 0.0f), color, uv});
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    // Two triangles over four vertices given in order round the quad.
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        AddTriangle(a, b, c);
        AddTriangle(c, d, a);
    }
    // An axis-aligned quad in one colour, uv mapped from uvMin to uvMax.
    void AddRect(Vec2 min, Vec2 max, const Color& color, Vec2 uvMin = Vec2(0.0f), Vec2 uvMax = Vec2(1.0f));
};

}  // namespace engine::ui
