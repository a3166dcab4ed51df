#pragma once
// Lays rich-text runs out in a rectangle: glyphs from a GlyphAtlas, inline sprites, superscript,
// line breaks, word wrap, alignment and line spacing. Positions are in the rectangle's own space
// (reference pixels, y up); the caller moves them to the screen. Text may run past the rectangle
// (nothing is clipped); `size` says how much room it took.

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace engine {

struct TextStyle {
    float fontSize = 36.0f;  // em size, reference pixels
    bool bold = false;
    ui::HorizontalAlign hAlign = ui::HorizontalAlign::Left;
    ui::VerticalAlign vAlign = ui::VerticalAlign::Top;
    bool wordWrap = true;
    float lineSpacing = 1.0f;
    Color color{1.0f};
};

// How an inline sprite is drawn: its place in the sprite atlas and its width over height.
struct InlineSprite {
    Vec4 uv{0.0f};  // u0, v0 (top), u1, v1 (bottom)
    float aspect = 1.0f;
};
// Finds sprite N of the label's set; false draws nothing (and takes no room).
using SpriteLookup = std::function<bool(int index, InlineSprite& out)>;

struct LaidQuad {
    Vec2 min{0.0f}, max{0.0f};  // bottom left, top right
    Vec4 uv{0.0f};              // u0, v0 (top), u1, v1 (bottom)
    bool sprite = false;        // uv is in the sprite atlas, not the glyph atlas
    Color color{1.0f};
};

struct TextLayout {
    std::vector<LaidQuad> quads;
    Vec2 size{0.0f};  // widest line, height of all lines
    int lineCount = 0;
};

// Superscript is drawn at this share of the size, raised by kSuperscriptRaise em of the full size.
inline constexpr float kSuperscriptScale = 0.6f;
inline constexpr float kSuperscriptRaise = 0.42f;

TextLayout LayoutText(const std::vector<ui::TextRun>& runs, const TextStyle& style, const ui::Rect& rect,
                      GlyphAtlas& atlas, const SpriteLookup& sprites = nullptr);

}  // namespace engine
