#pragma once
// The game's icons and panel pictures, painted in code into a SpriteAtlas at start. Names:
//   coin, tyre, tyre_soft, tyre_medium, tyre_hard, tyre_wet, portrait, portrait_0 .. portrait_7,
//   lock, flag_chequered, trophy, sound_on, sound_off, haptics_on, haptics_off   (in colour)
//   check, cross, gear, wrench, fuel, bolt, target, arrow_left, arrow_right, star, pause,
//   circle, circle_soft                                                          (white, to tint)
//   panel (sliced, radius 20), panel_small (sliced, radius 8), button (sliced, white with a soft
//   bevel), shadow (sliced soft shadow), white
// The white ones take the colour of the Image that shows them.

#include <string>

#include "engine/core/Math.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

// The helmet colours of portrait_0 .. portrait_7.
Color PortraitColor(int index);

void PaintIconSet(SpriteAtlas& atlas);
// A tyre seen from the side with its band in `band` and `letter` in the middle ("" for none).
Painter PaintTyreIcon(const Color& band, const std::string& letter, int size = 128);
// A driver in a helmet of `helmet` colour on a round background.
Painter PaintPortrait(const Color& helmet, int size = 128);

}  // namespace engine
