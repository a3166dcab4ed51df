#pragma once
// UiPass: the interface and other screen-space drawing of one frame, batched into as few draw calls
// as the textures allow (normally one): every graphic of the scene's canvases in draw order, text
// laid out from the glyph atlas, and the developer lines. Positions are screen pixels, origin at the
// bottom left.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backends/gl/Gl.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiMesh.h"

namespace engine {
class Scene;
namespace ui {
class Text;
}
}  // namespace engine

namespace engine::gl {

class Renderer;
struct FrameStats;

class UiPass {
public:
    UiPass() = default;
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    bool Init();
    void Begin(int width, int height);
    void AddLine(Vec2 a, Vec2 b, float width, const Color& color);
    // Every graphic of the scene's root canvases, bottom first.
    void AddInterface(Scene& scene);
    void Flush(Renderer& renderer, FrameStats& stats);

    size_t VertexCount() const { return vertices_.size(); }

private:
    struct Vtx {
        float x, y, u, v;
        uint32_t color;
        float mode;  // 0 sprite atlas, 1 glyph distance field
    };
    struct CachedText {
        uint64_t revision = 0;
        ui::Rect rect;
        ui::UiMeshBuilder mesh;
        uint64_t lastUsed = 0;
    };
    const ui::UiMeshBuilder& TextMesh(ui::Text& text);

    GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLint uScreen_ = -1, uSprites_ = -1, uGlyphs_ = -1;
    size_t vboCapacity_ = 0, iboCapacity_ = 0;
    int width_ = 0, height_ = 0;
    uint64_t frame_ = 0;
    std::vector<Vtx> vertices_;
    std::vector<uint32_t> indices_;
    std::unordered_map<uint64_t, CachedText> texts_;
    std::unordered_map<std::string, bool> unknownSprites_;
};

}  // namespace engine::gl
