/*
 * Loads TrueType faces through stb_truetype, bakes their glyphs as distance fields into a shared
 * atlas, and decodes UTF-8 text into code points. A glyph request goes from GlyphAtlas::Glyph,
 * which caches by font and code point, to Bake, which gets a bitmap from Font::BakeSdf, places it
 * with the packer and copies it into the texture. Font metrics are scaled to em units, so layout
 * does not depend on the bake size. Fonts::Default builds the game's atlas on first use.
 */
#include "engine/render/Font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Assets.h"

namespace engine {

// Defined here so that stb's types stay out of the header.
struct Font::Face {
    stbtt_fontinfo info;
};

// Must stay in this file: destroying the unique_ptr needs the complete Face.
Font::~Font() = default;

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, std::string name) {
    std::shared_ptr<Font> f(new Font());
    // stb keeps a pointer into these bytes instead of copying them, so the font must own them,
    // unchanged, for as long as it lives.
    f->bytes_ = std::move(bytes);
    f->name_ = std::move(name);
    f->face_ = std::make_unique<Face>();
    // The empty test comes first because the stb calls read the data straight away. A negative
    // offset means the format was not recognised.
    if (f->bytes_.empty() || stbtt_GetFontOffsetForIndex(f->bytes_.data(), 0) < 0 ||
        !stbtt_InitFont(&f->face_->info, f->bytes_.data(), stbtt_GetFontOffsetForIndex(f->bytes_.data(), 0))) {
        Log::Error("Font " + f->name_ + ": not a TrueType font");
        return nullptr;
    }
    int unitsPerEm = 0;
    {
        // unitsPerEm from the head table; stb gives the scale for 1 pixel per em.
        float s = stbtt_ScaleForMappingEmToPixels(&f->face_->info, 1.0f);
        // The scale is 1 / unitsPerEm, so 1/2048 turns back into 2048; rounding removes the float
        // error.
        unitsPerEm = s > 0.0f ? int(std::lround(1.0f / s)) : 2048;
    }
    f->scale_ = 1.0f / float(unitsPerEm);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&f->face_->info, &asc, &desc, &gap);
    f->ascent_ = float(asc) * f->scale_;
    f->descent_ = float(desc) * f->scale_;
    f->lineGap_ = float(gap) * f->scale_;
    return f;
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    if (bytes.empty()) {
        Log::Error("Font " + path + ": file missing or empty");
        return nullptr;
    }
    // Without a slash, npos + 1 wraps to 0 and the whole path becomes the name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    return FromBytes(std::move(bytes), name);
}

float Font::Advance(uint32_t cp) const {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&face_->info, int(cp), &adv, &lsb);
    return float(adv) * scale_;
}

float Font::Kerning(uint32_t a, uint32_t b) const {
    return float(stbtt_GetCodepointKernAdvance(&face_->info, int(a), int(b))) * scale_;
}

// Glyph index 0 is TrueType's "missing glyph".
bool Font::HasGlyph(uint32_t cp) const { return stbtt_FindGlyphIndex(&face_->info, int(cp)) != 0; }

Font::Bitmap Font::BakeSdf(uint32_t cp, float pixelsPerEm, int padding) const {
    Bitmap b;
    float pixelScale = pixelsPerEm * scale_;
    // 128 is the edge; the field falls to 0 `padding` pixels outside it.
    float distScale = 128.0f / float(std::max(padding, 1));
    // With padding 5 the field changes by 25.6 per pixel. stb returns null for a glyph with no
    // outline, which becomes a 0 by 0 bitmap.
    unsigned char* data = stbtt_GetCodepointSDF(&face_->info, pixelScale, int(cp), padding, 128, distScale,
                                                &b.width, &b.height, &b.xoff, &b.yoff);
    if (data) {
        b.pixels.assign(data, data + size_t(b.width) * size_t(b.height));
        stbtt_FreeSDF(data, nullptr);
    } else {
        b.width = b.height = 0;
    }
    return b;
}

// ---------------------------------------------------------------------------------------------------

GlyphAtlas::GlyphAtlas(int size, float pixelsPerEm, int padding)
    : texture_(Texture::Create(size, size, TextureFormat::R8)), packer_(size, size, 2), pixelsPerEm_(pixelsPerEm),
      padding_(padding) {
    texture_->name = "Glyphs";
}

int GlyphAtlas::AddFont(FontPtr font) {
    fonts_.push_back(std::move(font));
    return int(fonts_.size() - 1);
}

const Font* GlyphAtlas::GetFont(int index) const {
    return index >= 0 && index < int(fonts_.size()) ? fonts_[size_t(index)].get() : nullptr;
}

// The returned reference survives later calls, since std::map does not move its nodes when it
// grows. That also keeps `q` valid during the emplace below.
const GlyphInfo& GlyphAtlas::Glyph(int font, uint32_t cp) {
    static const GlyphInfo kNone{};
    if (!GetFont(font)) return kNone;
    auto key = std::make_pair(font, cp);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    // Excluding '?' ends the recursion when the font lacks that too. Space and control characters
    // are baked as they are, so a space keeps its own advance.
    if (cp != '?' && cp > ' ' && !fonts_[size_t(font)]->HasGlyph(cp)) {
        const GlyphInfo& q = Glyph(font, '?');
        return glyphs_.emplace(key, q).first->second;
    }
    return glyphs_.emplace(key, Bake(font, cp)).first->second;
}

GlyphInfo GlyphAtlas::Bake(int font, uint32_t cp) {
    const Font& f = *fonts_[size_t(font)];
    GlyphInfo g;
    g.advance = f.Advance(cp);
    Font::Bitmap b = f.BakeSdf(cp, pixelsPerEm_, padding_);
    if (b.width <= 0 || b.height <= 0) return g;  // blank (space)
    PackedRect r;
    if (!packer_.Pack(b.width, b.height, r)) {
        if (!fullReported_) Log::Error("GlyphAtlas: no room left for more glyphs");
        fullReported_ = true;
        // The glyph keeps its advance, so text is still spaced correctly. Glyph caches this blank
        // result, so the character is not tried again.
        return g;
    }
    auto& px = texture_->Pixels();
    int tw = texture_->Width();
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            px[size_t(r.y + y) * size_t(tw) + size_t(r.x + x)] = b.pixels[size_t(y) * size_t(b.width) + size_t(x)];
    texture_->MarkChanged();
    float inv = 1.0f / pixelsPerEm_;
    g.drawn = true;
    // Flips stb's y-down offsets to y-up em units. At 44 pixels per em, yoff -33 and height 44
    // give a bottom of -0.25 and a top of 0.75.
    g.plane = Vec4(float(b.xoff) * inv, -float(b.yoff + b.height) * inv, float(b.xoff + b.width) * inv,
                   -float(b.yoff) * inv);
    float ts = float(tw);
    // v0 is the bitmap's first row, which belongs to the top of the quad (plane's y1).
    g.uv = Vec4(float(r.x) / ts, float(r.y) / ts, float(r.x + r.w) / ts, float(r.y + r.h) / ts);
    return g;
}

void GlyphAtlas::PrebakeCommon() {
    std::u32string extra = U"\u00B0\u00D7\u2013\u2014\u2026\u20AC\u00A3\u2019\u201C\u201D\u00B7\u2022";
    for (int f = 0; f < FontCount(); ++f) {
        for (uint32_t c = 32; c < 127; ++c) Glyph(f, c);
        for (char32_t c : extra) Glyph(f, uint32_t(c));
    }
}

// ---------------------------------------------------------------------------------------------------

namespace {
struct DefaultFonts {
    GlyphAtlas atlas{1024, 44.0f, 5};
    bool available = false;
    DefaultFonts() {
        FontPtr regular, bold;
        std::string r = FindAsset("fonts/Roboto-Regular.ttf");
        std::string b = FindAsset("fonts/Roboto-Bold.ttf");
        if (!r.empty()) regular = Font::Load(r);
        if (!b.empty()) bold = Font::Load(b);
        if (!regular) {
            Log::Error("Fonts: Roboto-Regular.ttf not found in the assets; text is not drawn");
            return;
        }
        // The order fixes the indices: regular is 0 and bold 1. Without a bold file the regular
        // face fills slot 1 too, so both indices stay valid. Without the regular one the atlas has
        // no fonts and Glyph returns an empty glyph.
        atlas.AddFont(regular);
        atlas.AddFont(bold ? bold : regular);
        available = true;
        // Glyphs are baked as text first needs them: starting fast matters more on a phone.
    }
};
DefaultFonts& TheFonts() {
    // Built once, so a font missing at first use is not looked for again.
    static DefaultFonts f;
    return f;
}
}  // namespace

GlyphAtlas& Fonts::Default() { return TheFonts().atlas; }
bool Fonts::Available() { return TheFonts().available; }

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an invalid lead.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + size_t(len) > s.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc >> 6) != 0x2) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC, the euro
            // sign.
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Skips just the lead byte, so a valid character after a broken sequence survives: C3
            // 41 gives U+FFFD, then 'A'.
            ++i;
            continue;
        }
        out.push_back(char32_t(cp));
        i += size_t(len);
    }
    return out;
}

}  // namespace engine
