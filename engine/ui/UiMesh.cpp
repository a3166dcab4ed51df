/*
 * Turns a rectangle into four vertices, walked round its edge from the min corner, so that AddQuad
 * can split it along the a-c diagonal.
 */
#include "engine/ui/UiMesh.h"

namespace engine::ui {

void UiMeshBuilder::AddRect(Vec2 min, Vec2 max, const Color& color, Vec2 uvMin, Vec2 uvMax) {
    uint32_t a = AddVertex(Vec2(min.x, min.y), color, Vec2(uvMin.x, uvMin.y));
    uint32_t b = AddVertex(Vec2(min.x, max.y), color, Vec2(uvMin.x, uvMax.y));
    uint32_t c = AddVertex(Vec2(max.x, max.y), color, Vec2(uvMax.x, uvMax.y));
    uint32_t d = AddVertex(Vec2(max.x, min.y), color, Vec2(uvMax.x, uvMin.y));
    AddQuad(a, b, c, d);
}

}  // namespace engine::ui
