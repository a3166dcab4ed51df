#pragma once
// Driver portraits, painted in code: a driver in an open-face helmet, head and shoulders on a round
// background. The helmet, suit and background take the driver's colour; the helmet's design, the skin
// tone, the brows, the mouth, a beard or moustache and the visor's tint vary from driver to driver, so
// each portrait is recognisably one person's. Every view that shows a driver's Icon (the player car
// panel, the radio, the results) shows these.

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Painter.h"
#include "game/Properties/DriverPropertiesSO.h"

namespace Game {

struct PortraitLook {
    engine::Color helmet{1.0f};  // the driver's colour
    engine::Color accent{1.0f};  // the helmet design's second colour
    engine::Color skin{1.0f};
    engine::Color visor{0.0f, 0.0f, 0.0f, 1.0f};
    int design = 0;  // 0 .. kDesigns - 1
    int brows = 0;   // 0 .. 2
    int mouth = 0;   // 0 .. 2
    int beard = 0;   // 0 none, 1 moustache, 2 beard
};

inline constexpr int kDesigns = 6;

// The look of `driver`'s portrait: its colours from the driver's material, its features from the
// driver's name (the same on every platform and every run).
PortraitLook LookOf(const Properties::DriverPropertiesSO& driver);
engine::Painter PaintDriverPortrait(const PortraitLook& look, int size = 128);

// Makes `driver`'s portrait known to the interface under the driver's Icon (giving a driver without
// one the icon "portrait_" + its name), painted when the interface first draws it. An icon that names
// a picture already known keeps it.
void ProvidePortrait(Properties::DriverPropertiesSO& driver);

}  // namespace Game
