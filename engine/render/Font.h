#pragma once
// Font: a TrueType face and its metrics, in em units (1 em = the font size). GlyphAtlas: the glyphs
// of one or more fonts baked as signed distance fields into one single-channel texture, so that one
// bake draws sharp text at every size and pixel density. Glyphs missing from the atlas are baked when
// first asked for. Fonts::Default() is the game's atlas with its two faces, regular and bold.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/AtlasPacker.h"
#include "engine/render/Texture.h"

namespace engine {

class Font {
public:
    // Null (and an error in the log) when the bytes are not a font.
    static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> bytes, std::string name);
    static std::shared_ptr<Font> Load(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return name_; }
    float Ascent() const { return ascent_; }    // above the baseline, em
    float Descent() const { return descent_; }  // below the baseline, em (negative)
    float LineGap() const { return lineGap_; }
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }
    float Advance(uint32_t codepoint) const;
    float Kerning(uint32_t left, uint32_t right) const;
    bool HasGlyph(uint32_t codepoint) const;

    // Distance field of the glyph at `pixelsPerEm`, with `padding` pixels of field round it.
    struct Bitmap {
        int width = 0, height = 0;
        int xoff = 0, yoff = 0;  // top-left corner relative to the pen, pixels, y down
        std::vector<uint8_t> pixels;
    };
    Bitmap BakeSdf(uint32_t codepoint, float pixelsPerEm, int padding) const;

private:
    Font() = default;
    struct Face;
    std::unique_ptr<Face> face_;
    std::vector<uint8_t> bytes_;
    std::string name_;
    float scale_ = 1.0f;  // font units to em
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0.0f;
};

using FontPtr = std::shared_ptr<Font>;

struct GlyphInfo {
    bool drawn = false;       // has a picture (a space has none)
    float advance = 0.0f;     // em
    Vec4 plane{0.0f};         // quad relative to the pen at the baseline, em: x0, y0 (bottom), x1, y1 (top)
    Vec4 uv{0.0f};            // u0, v0 (top), u1, v1 (bottom), 0 .. 1 of the atlas
};

class GlyphAtlas {
public:
    // `pixelsPerEm` is the bake size; `padding` the distance field's reach, in pixels.
    explicit GlyphAtlas(int size = 1024, float pixelsPerEm = 44.0f, int padding = 5);

    // Returns the font's index in this atlas.
    int AddFont(FontPtr font);
    int FontCount() const { return int(fonts_.size()); }
    const Font* GetFont(int index) const;

    // The glyph of `codepoint` in font `font`, baked now if needed. Unknown characters fall back to
    // '?', a full atlas to an empty glyph (and one error in the log).
    const GlyphInfo& Glyph(int font, uint32_t codepoint);
    // Bakes printable ASCII and the few symbols the game writes, for every font.
    void PrebakeCommon();

    const TexturePtr& GetTexture() const { return texture_; }
    float PixelsPerEm() const { return pixelsPerEm_; }
    int Padding() const { return padding_; }

private:
    GlyphInfo Bake(int font, uint32_t codepoint);

    TexturePtr texture_;
    AtlasPacker packer_;
    float pixelsPerEm_;
    int padding_;
    std::vector<FontPtr> fonts_;
    std::map<std::pair<int, uint32_t>, GlyphInfo> glyphs_;
    bool fullReported_ = false;
};

// The game's fonts: Roboto Regular (face 0) and Roboto Bold (face 1), loaded from the assets on first
// use. Available() is false when the font files are missing; text then lays out as nothing.
class Fonts {
public:
    static constexpr int kRegular = 0;
    static constexpr int kBold = 1;
    static GlyphAtlas& Default();
    static bool Available();
};

// Decodes UTF-8; malformed bytes come out as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
