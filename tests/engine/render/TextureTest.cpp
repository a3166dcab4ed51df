// Painted textures: their pixels are made on first use, and then read in every way as if they had
// been painted when the texture was made.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/render/Texture.h"
#include "engine/render/VehicleModels.h"

using namespace engine;

namespace {

// Paints a 4x2 texture: texel (x, y) gets red x/4, green y/2; counts its paintings.
TexturePtr Gradient(int& paintings) {
    // The painter keeps a reference to the counter, so the counter must live until the texture has
    // been painted. It rises when the painter runs, not when the texture is made.
    return Texture::Painted(4, 2, TextureFormat::RGBA8, [&paintings](Texture& t) {
        ++paintings;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) t.SetPixel(x, y, Color(float(x) / 4.0f, float(y) / 2.0f, 0.0f, 1.0f));
    });
}

TexturePtr GradientAtOnce() {
    auto t = Texture::Create(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) t->SetPixel(x, y, Color(float(x) / 4.0f, float(y) / 2.0f, 0.0f, 1.0f));
    // Direct writes are followed by one change mark, giving the version that a painted texture is
    // expected to start with.
    t->MarkChanged();
    return t;
}

struct FirstUse {
    const char* name;
    std::function<void(Texture&)> use;
    // What the texel (1, 1) reads after the use.
    Color after;
};

}  // namespace

TEST(PaintedTexture, IsPaintedOnceByWhateverFirstTouchesItsPixels) {
    const Color painted(0.25f, 0.5f, 0.0f, 1.0f);
    // Each case reads texel (1, 1) afterwards, where the gradient gives 1/4 and 1/2. SetPixel
    // writes only (0, 0), so the painting must still show there, while Fill covers it.
    const FirstUse cases[] = {
        {"Pixels", [](Texture& t) { (void)t.Pixels(); }, painted},
        {"const Pixels", [](Texture& t) { (void)static_cast<const Texture&>(t).Pixels(); }, painted},
        {"GetPixel", [](Texture& t) { (void)t.GetPixel(3, 0); }, painted},
        // A write lands on the painted image, not under it.
        {"SetPixel", [](Texture& t) { t.SetPixel(0, 0, Color(1.0f)); }, painted},
        {"Fill", [](Texture& t) { t.Fill(Color(0.0f, 0.0f, 1.0f, 1.0f)); }, Color(0.0f, 0.0f, 1.0f, 1.0f)},
    };
    for (const FirstUse& c : cases) {
        SCOPED_TRACE(c.name);
        int paintings = 0;
        TexturePtr t = Gradient(paintings);
        EXPECT_EQ(paintings, 0) << "nothing has asked for the pixels yet";
        EXPECT_EQ(t->Width(), 4);
        EXPECT_EQ(t->Height(), 2);
        c.use(*t);
        EXPECT_EQ(paintings, 1);
        (void)t->Pixels();
        (void)t->GetPixel(0, 0);
        // Further reads must find the pixels already made and not run the painter again.
        EXPECT_EQ(paintings, 1);
        const Color at = t->GetPixel(1, 1);
        // Eight bits cannot hold 0.25 exactly: 63.75 is stored as a whole number, hence the
        // tolerance of one level.
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(at[k], c.after[k], 1.0f / 255.0f) << k;
    }
}

TEST(PaintedTexture, ReadsAsIfPaintedWhenMade) {
    int paintings = 0;
    TexturePtr painted = Gradient(paintings);
    TexturePtr atOnce = GradientAtOnce();
    // Compared before anything reads the pixels, since Pixels() below triggers the painting. The
    // second comparison then shows that painting left the version alone.
    EXPECT_EQ(painted->Version(), atOnce->Version()) << "a renderer must see it as changed once, as before";
    EXPECT_EQ(painted->Pixels(), atOnce->Pixels());
    EXPECT_EQ(painted->Version(), atOnce->Version()) << "painting on first use is no change of its own";
}

TEST(PaintedTexture, LiveriesAreOpaqueWithTheirAccentStripes) {
    const Color base = Rgba(20, 90, 200), accent = Rgba(255, 200, 40);
    TexturePtr t = LiveryTexture(base, accent, 7);
    EXPECT_EQ(t->Width(), 128);
    EXPECT_EQ(t->Height(), 256);
    // Allows two levels of 255 per channel, alpha included, so small differences from the plain
    // colours pass.
    auto near = [](const Color& a, const Color& b) {
        for (int k = 0; k < 4; ++k)
            if (std::abs(a[k] - b[k]) > 2.0f / 255.0f) return false;
        return true;
    };
    EXPECT_TRUE(near(t->GetPixel(20, 40), base));
    EXPECT_TRUE(near(t->GetPixel(54, 40), accent));
    EXPECT_TRUE(near(t->GetPixel(74, 40), accent));
    // Samples a coarse grid of 16 rows by 10 columns over the whole image. Alpha must be exactly
    // 1, with no tolerance.
    for (int y = 0; y < 256; y += 17)
        for (int x = 0; x < 128; x += 13) EXPECT_EQ(t->GetPixel(x, y).w, 1.0f) << x << "," << y;
}
