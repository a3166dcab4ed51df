/*
 * Flattens the runs into one list of items with their advances, cuts that list into lines held as
 * index ranges, then places the block and walks each range to emit quads. Wrapping, line widths
 * and the drawing pen all use the same stored advances, so what was measured is what gets drawn.
 * Lines refer to items by index, so the item list must stay unchanged once cutting starts.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

namespace engine {

namespace {

struct Item {
    enum Kind { Glyph, Sprite, Break } kind = Glyph;
    uint32_t cp = 0;
    bool sup = false;
    float advance = 0.0f;
    InlineSprite sprite;
    static Item Of(Kind k) {
        Item it;
        it.kind = k;
        return it;
    }
    bool space() const { return kind == Glyph && (cp == ' ' || cp == '\t'); }
};

// The width leaves out trailing spaces, though the range still holds them.
struct Line {
    size_t begin = 0, end = 0;  // items [begin, end)
    float width = 0.0f;
};

}  // namespace

TextLayout LayoutText(const std::vector<ui::TextRun>& runs, const TextStyle& style, const ui::Rect& rect,
                      GlyphAtlas& atlas, const SpriteLookup& sprites) {
    TextLayout out;
    int face = style.bold && atlas.FontCount() > 1 ? 1 : 0;
    const Font* font = atlas.GetFont(face);
    // Without a usable font or size the result stays empty, with a line count of 0.
    if (!font || style.fontSize <= 0.0f) return out;
    const float fs = style.fontSize;

    // 1. Items with their advances (kerning between neighbours of the same run).
    std::vector<Item> items;
    for (const auto& run : runs) {
        if (run.kind == ui::TextRunKind::LineBreak) {
            items.push_back(Item::Of(Item::Break));
            continue;
        }
        float scale = fs * (run.superscript ? kSuperscriptScale : 1.0f);
        if (run.kind == ui::TextRunKind::Sprite) {
            Item it = Item::Of(Item::Sprite);
            it.sup = run.superscript;
            // Skipping before the push is what keeps an unresolved sprite from taking room.
            if (!sprites || !sprites(run.sprite, it.sprite)) continue;
            float h = (font->Ascent() - font->Descent()) * 0.86f * scale;
            // The extra 0.06 is side padding: the quad is later drawn 0.03 in from the pen,
            // leaving the same gap on its right.
            it.advance = h * it.sprite.aspect + 0.06f * scale;
            items.push_back(it);
            continue;
        }
        // Zero means no left neighbour; it is reset for each run and after a newline, so kerning
        // never reaches across either.
        uint32_t prev = 0;
        for (char32_t c : DecodeUtf8(run.text)) {
            if (c == U'\n') {
                items.push_back(Item::Of(Item::Break));
                prev = 0;
                continue;
            }
            if (c == U'\r') continue;
            Item it = Item::Of(Item::Glyph);
            it.cp = uint32_t(c == U'\t' ? U' ' : c);
            it.sup = run.superscript;
            const GlyphInfo& g = atlas.Glyph(face, it.cp);
            it.advance = g.advance * scale;
            if (prev) {
                float k = font->Kerning(prev, it.cp) * scale;
                // Kerning goes onto the previous glyph's advance, which shifts this glyph and also
                // counts in the line width.
                if (!items.empty()) items.back().advance += k;
            }
            prev = it.cp;
            items.push_back(it);
        }
    }

    // 2. Lines, broken at spaces (or inside a word longer than the line).
    const float maxWidth = rect.w;
    const bool wrap = style.wordWrap && maxWidth > 0.0f;
    std::vector<Line> lines;
    auto trimmedWidth = [&](size_t b, size_t e) {
        while (e > b && items[e - 1].space()) --e;
        float w = 0.0f;
        for (size_t i = b; i < e; ++i) w += items[i].advance;
        return w;
    };
    size_t begin = 0;
    float x = 0.0f;
    size_t lastSpace = SIZE_MAX;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.kind == Item::Break) {
            // The break itself belongs to neither line. Two breaks in a row give an empty range of
            // width 0 that still takes a line's height.
            lines.push_back(Line{begin, i, trimmedWidth(begin, i)});
            begin = i + 1;
            x = 0.0f;
            lastSpace = SIZE_MAX;
            continue;
        }
        // Spaces never force a wrap, so they may hang past the edge. Requiring i > begin leaves at
        // least one item on a line, even one wider than the rectangle.
        if (wrap && !it.space() && x + it.advance > maxWidth + 0.01f && i > begin) {
            // With advances of 10 and a width of 40, "ab cd" overflows at d (40 + 10): the cut
            // falls after the space, the first line measures 20, and c carries over with x = 10.
            size_t cut = (lastSpace != SIZE_MAX && lastSpace >= begin) ? lastSpace + 1 : i;
            lines.push_back(Line{begin, cut, trimmedWidth(begin, cut)});
            begin = cut;
            while (begin < i && items[begin].space()) ++begin;
            x = 0.0f;
            // Items after the cut were added to the old line's x, so they are summed again for the
            // new one.
            for (size_t k = begin; k < i; ++k) x += items[k].advance;
            lastSpace = SIZE_MAX;
        }
        if (it.space()) lastSpace = i;
        x += it.advance;
    }
    // Pushed unconditionally, so empty input still gives one empty line, and so does a trailing
    // break.
    lines.push_back(Line{begin, items.size(), trimmedWidth(begin, items.size())});
    // Leading spaces of a wrapped line are dropped; those of a line the writer began are kept.

    // 3. Place the block vertically.
    const float ascent = font->Ascent() * fs, descent = font->Descent() * fs;
    const float lineHeight = font->LineHeight() * fs * style.lineSpacing;
    const int n = int(lines.size());
    // Spacing counts only between baselines. With ascent 30, descent -10, line height 50 and 3
    // lines, the height is 2 * 50 + 40 = 140.
    const float blockHeight = float(n - 1) * lineHeight + (ascent - descent);
    float baseline = 0.0f;
    // Finds the first line's baseline, with y up. For Middle, that 140 block in a rectangle from 0
    // to 200 gives 100 + 70 - 30 = 140; the last baseline is 40, leaving 30 free above and below.
    switch (style.vAlign) {
        case ui::VerticalAlign::Top: baseline = rect.y + rect.h - ascent; break;
        case ui::VerticalAlign::Middle: baseline = rect.y + rect.h * 0.5f + blockHeight * 0.5f - ascent; break;
        case ui::VerticalAlign::Bottom: baseline = rect.y + float(n - 1) * lineHeight - descent; break;
    }

    // 4. Emit quads line by line.
    float widest = 0.0f;
    for (const Line& line : lines) {
        widest = std::max(widest, line.width);
        float pen = rect.x;
        if (style.hAlign == ui::HorizontalAlign::Center) pen = rect.x + (rect.w - line.width) * 0.5f;
        if (style.hAlign == ui::HorizontalAlign::Right) pen = rect.x + rect.w - line.width;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Item& it = items[i];
            float scale = fs * (it.sup ? kSuperscriptScale : 1.0f);
            float base = baseline + (it.sup ? kSuperscriptRaise * fs : 0.0f);
            if (it.kind == Item::Sprite) {
                float h = (font->Ascent() - font->Descent()) * 0.86f * scale;
                float bottom = base + font->Descent() * 0.55f * scale;
                LaidQuad q;
                q.min = Vec2(pen + 0.03f * scale, bottom);
                q.max = Vec2(q.min.x + h * it.sprite.aspect, bottom + h);
                q.uv = it.sprite.uv;
                q.sprite = true;
                // Sprites keep their own colours; only the text's opacity reaches them.
                q.color = Color(1.0f, 1.0f, 1.0f, style.color.w);
                out.quads.push_back(q);
            } else if (it.kind == Item::Glyph) {
                const GlyphInfo& g = atlas.Glyph(face, it.cp);
                // A glyph with nothing to draw adds no quad but still moves the pen below.
                if (g.drawn) {
                    LaidQuad q;
                    q.min = Vec2(pen + g.plane.x * scale, base + g.plane.y * scale);
                    q.max = Vec2(pen + g.plane.z * scale, base + g.plane.w * scale);
                    q.uv = g.uv;
                    q.color = style.color;
                    out.quads.push_back(q);
                }
            }
            pen += it.advance;
        }
        baseline -= lineHeight;
    }
    out.size = Vec2(widest, blockHeight);
    out.lineCount = n;
    return out;
}

}  // namespace engine
