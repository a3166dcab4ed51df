/*
 * Replaces a mesh with five copies of itself: four shifted, recoloured rims and then the untouched
 * original. The setters mark the graphic dirty on a real change, so the effect is applied again to
 * freshly built geometry and rims do not pile up on old ones.
 */
#include "engine/ui/Outline.h"

#include <vector>

namespace engine::ui {

void Outline::SetEffectColor(const Color& c) {
    if (c == color_) return;
    color_ = c;
    MarkGraphicDirty();
}

void Outline::SetEffectDistance(Vec2 d) {
    if (d == distance_) return;
    distance_ = d;
    MarkGraphicDirty();
}

void Outline::SetUseGraphicAlpha(bool on) {
    if (on == useGraphicAlpha_) return;
    useGraphicAlpha_ = on;
    MarkGraphicDirty();
}

void Outline::Modify(UiMeshBuilder& mesh, const Rect&) const {
    const size_t n = mesh.vertices.size();
    // Copied first because the mesh is cleared and refilled below; a quad of 4 vertices and 6
    // indices comes back as 20 and 30.
    const std::vector<UiVertex> original = mesh.vertices;
    const std::vector<uint32_t> originalIndices = mesh.indices;
    const Vec2 offsets[4] = {{distance_.x, distance_.y},
                             {distance_.x, -distance_.y},
                             {-distance_.x, distance_.y},
                             {-distance_.x, -distance_.y}};
    mesh.Clear();
    mesh.vertices.reserve(n * 5);
    mesh.indices.reserve(originalIndices.size() * 5);
    // The rims first, so that the graphic itself is drawn over them.
    for (int k = 0; k < 5; ++k) {
        // Each copy's indices are shifted to its own vertices; without this all five would draw
        // the first rim.
        uint32_t base = uint32_t(mesh.vertices.size());
        for (const UiVertex& v : original) {
            UiVertex out = v;
            if (k < 4) {
                out.position += Vec3(offsets[k], 0.0f);
                // The vertex's own colour is replaced, so a gradient applied earlier does not tint
                // the rim, while one applied later does.
                out.color = color_;
                if (useGraphicAlpha_) out.color.w *= v.color.w;
            }
            mesh.vertices.push_back(out);
        }
        for (uint32_t i : originalIndices) mesh.indices.push_back(base + i);
    }
}

}  // namespace engine::ui
