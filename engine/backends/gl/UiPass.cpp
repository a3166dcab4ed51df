/*
 * Gathers a frame's lines, images and text into one vertex and index list and draws it with a
 * single call. Init must succeed once with a current context; then each frame runs Begin, any mix
 * of AddLine and AddInterface, and Flush. There is no depth test, so the order of adding is the
 * order of painting. Sprites and glyphs share the batch because each vertex carries a mode that
 * picks its texture. Laid-out text is kept between frames, since layout is the costly part.
 */
#include "engine/backends/gl/UiPass.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/backends/gl/Renderer.h"
#include "engine/backends/gl/Shaders.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Font.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::gl {

namespace {
// Inline sprites of a text are told apart from glyphs by texture coordinates moved past 1.
constexpr float kSpriteUvShift = 2.0f;
}  // namespace

// Needs the GL context still current when there is something to delete; a pass that was never
// initialised makes no GL calls.
UiPass::~UiPass() {
    if (program_) glDeleteProgram(program_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

bool UiPass::Init() {
    program_ = BuildProgram("interface", shaders::kUiVertex, shaders::kUiFragment);
    if (!program_) return false;
    uScreen_ = glGetUniformLocation(program_, "uScreen");
    uSprites_ = glGetUniformLocation(program_, "uSprites");
    uGlyphs_ = glGetUniformLocation(program_, "uGlyphs");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array records this element buffer binding, so it must be bound after the vertex
    // array. Flush relies on that and binds only the array buffer again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    // The offsets below mirror Vtx: position at 0, uv at 8, colour at 16, mode at 20, 24 bytes in
    // all. Changing the struct means changing them too.
    const GLsizei stride = sizeof(Vtx);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(16));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(20));
    glBindVertexArray(0);
    // The shared atlases carry mipmaps: icons are drawn far below their painted size.
    SpriteAtlas::Default().GetTexture()->filter = TextureFilter::Mipmapped;
    return true;
}

void UiPass::Begin(int width, int height) {
    width_ = width;
    height_ = height;
    ++frame_;
    vertices_.clear();
    indices_.clear();
}

// Widens the segment into a quad by half the width on either side. From (0,0) to (10,0) with width
// 2, n is (0,1) and the corners are (0,-1), (0,1), (10,1) and (10,-1).
void UiPass::AddLine(Vec2 a, Vec2 b, float width, const Color& color) {
    Vec2 d = b - a;
    float l = glm::length(d);
    // Too short to have a direction; dividing by l would give huge or undefined values.
    if (l < 1e-3f) return;
    Vec2 n = Vec2(-d.y, d.x) / l * (width * 0.5f);
    // Lines sample the atlas's white spot, so sprite mode yields their plain colour and they need
    // no shader of their own.
    Vec2 w = SpriteAtlas::Default().WhiteUv();
    uint32_t c = PackRgba(color);
    uint32_t base = uint32_t(vertices_.size());
    for (Vec2 p : {a - n, a + n, b + n, b - n}) vertices_.push_back(Vtx{p.x, p.y, w.x, w.y, c, 0.0f});
    for (uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) indices_.push_back(base + i);
}

// Returns the cached mesh while the text's revision and rectangle are unchanged, and lays it out
// again otherwise. Revision 0 marks a new entry, so it never counts as a hit. The reference points
// into texts_ and holds until the entry is erased, which AddInterface does only after its drawing
// loop.
const ui::UiMeshBuilder& UiPass::TextMesh(ui::Text& text) {
    CachedText& c = texts_[text.InstanceId()];
    c.lastUsed = frame_;
    ui::Rect rect = text.LocalRect();
    if (c.revision == text.Revision() && c.rect == rect && c.revision != 0) return c.mesh;
    c.revision = text.Revision();
    c.rect = rect;
    c.mesh.Clear();
    if (!Fonts::Available()) return c.mesh;
    TextStyle style;
    style.fontSize = text.FontSize();
    style.bold = text.Bold();
    style.hAlign = text.HAlign();
    style.vAlign = text.VAlign();
    style.wordWrap = text.WordWrap();
    style.lineSpacing = text.LineSpacing();
    style.color = text.GetColor();
    std::string set = text.SpriteSet();
    SpriteAtlas& atlas = SpriteAtlas::Default();
    SpriteLookup lookup = [&atlas, &set](int index, InlineSprite& out) {
        const SpriteRegion* r = atlas.Find(SpriteSets::Lookup(set, index));
        if (!r) return false;
        out.uv = r->uv;
        // A region without height would divide by zero, so it counts as square.
        out.aspect = r->size.y > 0.0f ? r->size.x / r->size.y : 1.0f;
        return true;
    };
    TextLayout layout = LayoutText(text.Runs(), style, rect, Fonts::Default(), lookup);
    for (const LaidQuad& q : layout.quads) {
        float shift = q.sprite ? kSpriteUvShift : 0.0f;
        // uv.y runs down the atlas while positions run up.
        uint32_t a = c.mesh.AddVertex(Vec2(q.min.x, q.min.y), q.color, Vec2(q.uv.x + shift, q.uv.w));
        uint32_t b = c.mesh.AddVertex(Vec2(q.min.x, q.max.y), q.color, Vec2(q.uv.x + shift, q.uv.y));
        uint32_t d = c.mesh.AddVertex(Vec2(q.max.x, q.max.y), q.color, Vec2(q.uv.z + shift, q.uv.y));
        uint32_t e = c.mesh.AddVertex(Vec2(q.max.x, q.min.y), q.color, Vec2(q.uv.z + shift, q.uv.w));
        c.mesh.AddQuad(a, b, d, e);
    }
    text.ApplyEffects(c.mesh);
    return c.mesh;
}

void UiPass::AddInterface(Scene& scene) {
    SpriteAtlas& atlas = SpriteAtlas::Default();
    const Vec2 white = atlas.WhiteUv();
    const Vec2 screen{float(width_), float(height_)};
    for (const ui::DrawItem& item : ui::CollectDrawList(scene)) {
        if (!item.graphic || !item.canvas) continue;
        float scale = item.canvas->Scaling().ScaleFactor(screen);
        // The scale applies after toCanvas, turning canvas units into screen pixels.
        Mat4 m = glm::scale(Mat4(1.0f), Vec3(scale, scale, 1.0f)) * item.toCanvas;
        Color mul = item.tint * Color(1.0f, 1.0f, 1.0f, item.alpha);
        // Mesh indices count from 0 within their own mesh. With 40 vertices already in the batch,
        // index 2 becomes 42.
        uint32_t base = uint32_t(vertices_.size());
        if (auto* text = dynamic_cast<ui::Text*>(item.graphic)) {
            const ui::UiMeshBuilder& mesh = TextMesh(*text);
            for (const ui::UiVertex& v : mesh.vertices) {
                Vec4 p = m * Vec4(v.position, 1.0f);
                // Glyph coordinates stay within 0 to 1 and shifted sprites within 2 to 3, so the
                // threshold of 1.5 lies midway and tolerates rounding.
                bool sprite = v.uv.x >= kSpriteUvShift - 0.5f;
                Vec2 uv = sprite ? Vec2(v.uv.x - kSpriteUvShift, v.uv.y) : v.uv;
                vertices_.push_back(Vtx{p.x, p.y, uv.x, uv.y, PackRgba(v.color * mul), sprite ? 0.0f : 1.0f});
            }
            for (uint32_t i : mesh.indices) indices_.push_back(base + i);
            continue;
        }
        const SpriteRegion* region = nullptr;
        if (auto* image = dynamic_cast<ui::Image*>(item.graphic)) {
            const std::string& name = image->GetSprite().name;
            if (!name.empty()) {
                region = atlas.Find(name);
                // Looking up a new name inserts false, so the warning appears once per name, not
                // every frame.
                if (!region && !unknownSprites_[name]) {
                    unknownSprites_[name] = true;
                    Log::Warning("Interface: no sprite named " + name + "; drawn as plain colour");
                }
            }
        }
        const ui::UiMeshBuilder& mesh = item.graphic->Mesh();
        for (const ui::UiVertex& v : mesh.vertices) {
            Vec4 p = m * Vec4(v.position, 1.0f);
            Vec2 uv = white;
            // Maps the mesh's 0 to 1 coordinates into the region: u from 0.25 to 0.5 turns 0.5
            // into 0.375. The y ends are swapped because the atlas runs downwards.
            if (region) uv = Vec2(glm::mix(region->uv.x, region->uv.z, v.uv.x), glm::mix(region->uv.w, region->uv.y, v.uv.y));
            vertices_.push_back(Vtx{p.x, p.y, uv.x, uv.y, PackRgba(v.color * mul), 0.0f});
        }
        for (uint32_t i : mesh.indices) indices_.push_back(base + i);
    }
    // Texts not drawn for a while give their cache back.
    if (frame_ % 120 == 0)
        for (auto it = texts_.begin(); it != texts_.end();)
            it = frame_ - it->second.lastUsed > 120 ? texts_.erase(it) : std::next(it);
}

void UiPass::Flush(Renderer& renderer, FrameStats& stats) {
    stats.uiVertices = int(vertices_.size());
    if (indices_.empty()) return;
    GLuint sprites = renderer.TextureFor(SpriteAtlas::Default().GetTexture().get());
    GLuint glyphs = renderer.TextureFor(Fonts::Available() ? Fonts::Default().GetTexture().get() : nullptr);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The source factor is GL_ONE because colours arrive already multiplied by alpha; GL_SRC_ALPHA
    // would apply it twice and darken soft edges.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(uScreen_, float(width_), float(height_));
    glUniform1i(uSprites_, 0);
    glUniform1i(uGlyphs_, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphs);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sprites);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t vb = vertices_.size() * sizeof(Vtx), ib = indices_.size() * 4;
    // Grows to at least double, so a slowly growing interface seldom reallocates: from 1000 bytes,
    // a need of 1100 gives 2000 and a need of 3000 gives 3000. The buffer never shrinks.
    if (vb > vboCapacity_) {
        vboCapacity_ = std::max(vb, vboCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vb), vertices_.data());
    if (ib > iboCapacity_) {
        iboCapacity_ = std::max(ib, iboCapacity_ * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(iboCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ib), indices_.data());
    glDrawElements(GL_TRIANGLES, GLsizei(indices_.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += int(indices_.size() / 3);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Depth writes must come back on, because glClear leaves the depth buffer untouched while the
    // mask is off.
    glDepthMask(GL_TRUE);
}

}  // namespace engine::gl
