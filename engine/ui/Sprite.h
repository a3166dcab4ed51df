#pragma once
// Sprite: a picture the interface draws, named as the renderer knows it. The size (pixels, which the
// interface draws as reference pixels) lets an Image keep the picture's proportions or match its
// native size; the border (left, bottom, right, top, in pixels) marks the edges that a sliced image
// keeps unstretched. A sprite with a zero size is drawn stretched to its rectangle.
//
// Sprites is the table of known sprites: the renderer (or the content loader) defines them at start,
// before any screen is built, and the game looks them up by name.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine::ui {

struct Sprite {
    std::string name;
    Vec2 size{0.0f};
    Vec4 border{0.0f};

    bool Empty() const { return name.empty(); }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

class Sprites {
public:
    // Adds or replaces the sprite of that name.
    static void Define(Sprite sprite);
    // The sprite of that name; an unknown name gives a sprite of that name with no size, and an empty
    // name the empty sprite.
    static Sprite Get(std::string_view name);
    static bool Has(std::string_view name);
    static void Clear();
    // Moves on with every Define and Clear: an image set to a sprite before it was defined looks it up
    // again when this has moved.
    static uint64_t Revision();
};

}  // namespace engine::ui
