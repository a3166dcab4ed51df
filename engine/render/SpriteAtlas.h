#pragma once
// SpriteAtlas: the interface's pictures packed into one RGBA texture (premultiplied alpha), so the
// whole interface draws from two textures — this one and the glyphs. Each sprite added here is also
// defined in ui::Sprites under its name, with its size and slicing border, for the screens to use.
// A small white block in the atlas serves untextured geometry.
//
// SpriteSets: the numbered lists that <sprite=N> draws from; set "" is the game's default set, whose
// sprite 0 is the coin.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/AtlasPacker.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"

namespace engine {

struct SpriteRegion {
    Vec4 uv{0.0f};    // u0, v0 (top), u1, v1 (bottom)
    Vec2 size{0.0f};  // pixels
    Vec4 border{0.0f};
};

class SpriteAtlas {
public:
    explicit SpriteAtlas(int size = 1024) : SpriteAtlas(size, size) {}
    SpriteAtlas(int width, int height);

    // Packs the picture under `name` (replacing nothing: a second add of a name is refused and
    // returns false, as is a picture that does not fit). `border` is left, bottom, right, top pixels.
    bool Add(const std::string& name, const Painter& picture, Vec4 border = Vec4(0.0f));
    const SpriteRegion* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    std::vector<std::string> Names() const;

    // Texture coordinates of the middle of the white block.
    Vec2 WhiteUv() const { return whiteUv_; }
    const TexturePtr& GetTexture() const { return texture_; }

    // The game's atlas, 2048 x 1024: every icon of IconSet.h painted on first use, with room for the
    // pictures the game provides.
    static SpriteAtlas& Default();
    // Adds a picture of the game's own to the default atlas, painted when it is needed: at once when
    // the atlas exists, else when it is first used, so a run that draws nothing paints nothing. A name
    // the atlas already holds, or that was provided before, is left as it is.
    static void Provide(const std::string& name, std::function<Painter()> paint, Vec4 border = Vec4(0.0f));
    // Whether a picture of that name is in the default atlas or waits to be painted into it.
    static bool Provided(std::string_view name);

private:
    TexturePtr texture_;
    AtlasPacker packer_;
    std::map<std::string, SpriteRegion, std::less<>> regions_;
    Vec2 whiteUv_{0.0f};
};

class SpriteSets {
public:
    static void Define(const std::string& set, std::vector<std::string> spriteNames);
    // The name of sprite `index` of `set` ("" when there is none).
    static std::string Lookup(std::string_view set, int index);
};

}  // namespace engine
