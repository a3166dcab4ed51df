#pragma once
// Liveries: the painted texture of a livery by its name (CarPropertiesSO::Skin), made once per name
// and shared by the race cars, the qualifying car and the garage's display car, and the two colours it
// is painted in, for the garage's swatches. A name's colours come from its number ("livery_07" is
// the seventh of the palette and wears 7 on its roundel); a name without a number picks its colours
// from a hash of the name and wears no number.

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace Garage::Customize {

struct LiveryColors {
    engine::Color Base{1.0f};
    engine::Color Accent{1.0f};
    // The number on the roundel, -1 for none.
    int Number = -1;
};

LiveryColors LiveryColorsOf(const std::string& skin);
engine::TexturePtr LiveryTexture(const std::string& skin);

}  // namespace Garage::Customize
