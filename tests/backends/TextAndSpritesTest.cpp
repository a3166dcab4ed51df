// Text layout from the glyph atlas (wrapping, alignment, superscript, inline sprites) and the
// sprites painted in code.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Font.h"
#include "engine/render/IconSet.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Sprite.h"

using namespace engine;

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    // Skipping in SetUp also skips the test body, so layout tests never touch a missing font. The
    // decoding, painter and icon tests use plain TEST and run without it.
    void SetUp() override {
        if (!Fonts::Available()) GTEST_SKIP() << "the Roboto font is not installed (fonts-roboto-unhinted)";
    }
    // Parses the tags first and lays out the resulting rich text. The default rectangle is wide
    // enough to keep these short texts on one line, so a test of wrapping passes a narrow one.
    TextLayout Lay(const std::string& text, TextStyle style = {}, ui::Rect rect = {0, 0, 1000, 200}) {
        return LayoutText(ui::ParseRichText(text), style, rect, Fonts::Default(), sprites);
    }
    // The right edge of the furthest quad, on whichever line it is. With no quads it returns the
    // starting value, -1e9.
    static float Right(const TextLayout& l) {
        float r = -1e9f;
        for (auto& q : l.quads) r = std::max(r, q.max.x);
        return r;
    }
    // Stands in for the sprite atlas: index 0 is known, and for other indices it returns false and
    // leaves `out` untouched.
    SpriteLookup sprites = [](int index, InlineSprite& out) {
        if (index != 0) return false;
        out.uv = Vec4(0.1f, 0.1f, 0.2f, 0.2f);
        out.aspect = 1.0f;
        return true;
    };
};

TEST_F(TextLayoutTest, OneQuadPerVisibleGlyph) {
    TextLayout l = Lay("PIT STOP");
    EXPECT_EQ(l.quads.size(), 7u);  // the space draws nothing
    EXPECT_EQ(l.lineCount, 1);
    for (auto& q : l.quads) {
        EXPECT_GT(q.max.x, q.min.x);
        EXPECT_GT(q.max.y, q.min.y);
        EXPECT_FALSE(q.sprite);
    }
    EXPECT_GT(Lay("PIT STOP!!").size.x, l.size.x);
}

TEST_F(TextLayoutTest, SizeScalesTheText) {
    TextStyle small, big;
    small.fontSize = 20.0f;
    big.fontSize = 40.0f;
    float w1 = Lay("LAPS 2-3", small).size.x, w2 = Lay("LAPS 2-3", big).size.x;
    EXPECT_NEAR(w2 / w1, 2.0f, 0.02f);
}

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheWidth) {
    TextStyle s;
    s.fontSize = 30.0f;
    ui::Rect narrow{0, 0, 150, 400};
    TextLayout l = Lay("BOX BOX BOX THIS LAP", s, narrow);
    EXPECT_GE(l.lineCount, 3);
    for (auto& q : l.quads) EXPECT_LE(q.max.x, narrow.w + 2.0f);
    // The same text in the same narrow rectangle, so the single line comes from the switch and not
    // from the space available.
    s.wordWrap = false;
    EXPECT_EQ(Lay("BOX BOX BOX THIS LAP", s, narrow).lineCount, 1);
    // A newline character and a <br> tag both end a line, so two breaks give three lines.
    EXPECT_EQ(Lay("ONE\nTWO<br>THREE").lineCount, 3);
}

TEST_F(TextLayoutTest, AlignsInTheRectangle) {
    TextStyle s;
    // The rectangle is x, y, width, height: it spans 100 to 700 with its middle at 400, the three
    // values compared below. The 6 units of slack leave room for the space beside a glyph.
    ui::Rect r{100, 0, 600, 200};
    s.hAlign = ui::HorizontalAlign::Left;
    TextLayout left = Lay("GO", s, r);
    s.hAlign = ui::HorizontalAlign::Center;
    TextLayout centre = Lay("GO", s, r);
    s.hAlign = ui::HorizontalAlign::Right;
    TextLayout right = Lay("GO", s, r);
    EXPECT_NEAR(left.quads.front().min.x, 100.0f, 6.0f);
    EXPECT_NEAR(Right(right), 700.0f, 6.0f);
    float mid = (centre.quads.front().min.x + Right(centre)) * 0.5f;
    EXPECT_NEAR(mid, 400.0f, 6.0f);
    s.vAlign = ui::VerticalAlign::Top;
    // Y grows upwards here, so text at the top of a rectangle 200 high has its upper edge near
    // 200, and text at the bottom has its lower edge near 0.
    float top = Lay("GO", s, r).quads.front().max.y;
    s.vAlign = ui::VerticalAlign::Bottom;
    float bottom = Lay("GO", s, r).quads.front().min.y;
    EXPECT_GT(top, 150.0f);
    EXPECT_LT(bottom, 50.0f);
}

TEST_F(TextLayoutTest, SuperscriptIsSmallerAndRaised) {
    TextLayout l = Lay("2<sup>nd</sup>");
    // One quad each for 2, n and d; the tags themselves draw nothing.
    ASSERT_EQ(l.quads.size(), 3u);
    const LaidQuad &two = l.quads[0], &n = l.quads[1];
    EXPECT_LT(n.max.y - n.min.y, (two.max.y - two.min.y) * 0.8f);
    EXPECT_GT(n.min.y, two.min.y + 5.0f);
    EXPECT_GT(n.min.x, two.min.x);
}

TEST_F(TextLayoutTest, InlineSpritesTakeTheirPlace) {
    TextLayout l = Lay("1250 <sprite=0>");
    // Four digits and the sprite; the space has no quad. That makes quads[3] the last digit, which
    // the coin must follow.
    ASSERT_EQ(l.quads.size(), 5u);
    const LaidQuad& coin = l.quads.back();
    EXPECT_TRUE(coin.sprite);
    EXPECT_EQ(coin.uv, Vec4(0.1f, 0.1f, 0.2f, 0.2f));
    // The lookup gave an aspect of 1, so the quad must be square whatever the font size.
    EXPECT_NEAR(coin.max.x - coin.min.x, coin.max.y - coin.min.y, 0.01f);
    EXPECT_GT(coin.min.x, l.quads[3].max.x);
    // An unknown sprite takes no room and draws nothing.
    EXPECT_EQ(Lay("1250 <sprite=7>").quads.size(), 4u);
}

TEST(Utf8, DecodesAndReplacesBrokenBytes) {
    EXPECT_EQ(DecodeUtf8("A\xC3\xA9\xE2\x82\xAC"), std::u32string(U"A\u00E9\u20AC"));
    // The literal is split because a hex escape takes in as many hex digits as follow, and the
    // letter a is one of them.
    EXPECT_EQ(DecodeUtf8("\xFF" "a"), std::u32string(U"\uFFFDa"));
    // The first two bytes of a three-byte sequence: each stray byte gets its own replacement
    // character, not one for the pair.
    EXPECT_EQ(DecodeUtf8("\xE2\x82"), std::u32string(U"\uFFFD\uFFFD"));
}

TEST(Painter, EdgesAreSmooth) {
    Painter p(64, 64);
    p.Fill(shapes::Circle(Vec2(32.0f), 20.0f), Paint::Solid(Color(1.0f)));
    EXPECT_FLOAT_EQ(p.At(32, 32).w, 1.0f);
    EXPECT_FLOAT_EQ(p.At(2, 2).w, 0.0f);
    int partial = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (p.At(x, y).w > 0.05f && p.At(x, y).w < 0.95f) ++partial;
    // A circle of radius 20 has an edge about 126 pixels long, so smooth coverage leaves well over
    // 40 pixels neither empty nor full.
    EXPECT_GT(partial, 40) << "an aliased edge: only empty and full pixels";
    p.Erase(shapes::Circle(Vec2(32.0f), 8.0f));
    EXPECT_FLOAT_EQ(p.At(32, 32).w, 0.0f);
}

// The sprites the game's screens name, painted and defined for the interface.
TEST(IconSet, EverySpriteIsPaintedAndDefined) {
    SpriteAtlas& atlas = SpriteAtlas::Default();
    const char* names[] = {"coin", "tyre", "tyre_soft", "tyre_medium", "tyre_hard", "portrait", "portrait_3",
                           "lock", "flag_chequered", "trophy", "sound_on", "sound_off", "haptics_on", "haptics_off",
                           "check", "gear", "wrench", "fuel", "bolt", "target", "arrow_left", "panel", "button"};
    const Texture& tex = *atlas.GetTexture();
    for (const char* name : names) {
        const SpriteRegion* r = atlas.Find(name);
        ASSERT_NE(r, nullptr) << name;
        EXPECT_TRUE(ui::Sprites::Has(name)) << name;
        EXPECT_EQ(ui::Sprites::Get(name).size, r->size) << name;
        // Neither empty nor a filled square.
        int x0 = int(r->uv.x * float(tex.Width())), y0 = int(r->uv.y * float(tex.Height()));
        int covered = 0, total = int(r->size.x * r->size.y);
        for (int y = 0; y < int(r->size.y); ++y)
            for (int x = 0; x < int(r->size.x); ++x)
                if (tex.GetPixel(x0 + x, y0 + y).w > 0.5f) ++covered;
        EXPECT_GT(covered, total / 20) << name << " is empty";
        // The panel and button are backgrounds and may fill their square. Comparing as std::string
        // matters, since == on two char pointers compares addresses.
        if (std::string(name) != "panel" && std::string(name) != "button") {
            EXPECT_LT(covered, total * 95 / 100) << name << " is a filled square";
        }
    }
    EXPECT_EQ(SpriteSets::Lookup("", 0), "coin");
    EXPECT_EQ(SpriteSets::Lookup("", 99), "");
    EXPECT_EQ(ui::Sprites::Get("panel").border, Vec4(24.0f));
}

TEST(IconSet, ColouredIconsCarryTheirColour) {
    SpriteAtlas& atlas = SpriteAtlas::Default();
    const Texture& tex = *atlas.GetTexture();
    // Divides the summed premultiplied colour by the summed alpha, so clear pixels do not darken
    // the result. An opaque red pixel and a half-covered one add up to 1.5 red over 1.5 alpha,
    // which is full red again. The lower limit on the divisor avoids dividing by zero for an empty
    // sprite.
    auto average = [&](const char* name) {
        const SpriteRegion* r = atlas.Find(name);
        Vec3 sum(0.0f);
        float w = 0.0f;
        int x0 = int(r->uv.x * float(tex.Width())), y0 = int(r->uv.y * float(tex.Height()));
        for (int y = 0; y < int(r->size.y); ++y)
            for (int x = 0; x < int(r->size.x); ++x) {
                Color c = tex.GetPixel(x0 + x, y0 + y);
                sum += Vec3(c);  // premultiplied
                w += c.w;
            }
        return sum / std::max(w, 1e-3f);
    };
    Vec3 coin = average("coin");
    EXPECT_GT(coin.x, coin.z + 0.3f) << "the coin is not gold";
    Vec3 soft = average("tyre_soft");
    // The margin is small because the average takes in the whole tyre, not just its coloured band.
    EXPECT_GT(soft.x, soft.y + 0.05f) << "the soft tyre has no red band";
    Vec3 sound = average("sound_on");
    // Tinting multiplies colours, so only a white icon comes out in exactly the tint. The smallest
    // channel is checked because one low channel would already shift it.
    EXPECT_GT(std::min({sound.x, sound.y, sound.z}), 0.95f) << "a tintable icon must be white";
}

}  // namespace
