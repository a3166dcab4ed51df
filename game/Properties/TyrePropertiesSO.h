#pragma once
// TyrePropertiesSO: one tyre compound. Loaded from content at start and shared, read-only, by every
// car, pit box and view for the whole run; compare compounds by identity (the shared pointer).

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "game/Properties/CarPropertyModifier.h"

namespace Properties {

struct TyrePropertiesSO {
    // The content name that races and cars refer to ("soft"); unique among compounds.
    std::string Name;

    // World units after which the tyre is completely worn; always above 0.
    float BurnoutDistance = 3000.0f;
    // Additive effects on the car's figures, by remaining tyre life.
    CarPropertyModifier MinSpeedModifier;
    CarPropertyModifier TopSpeedModifier;
    CarPropertyModifier AccModifier;
    CarPropertyModifier BrakeDistanceModifier;
    // Sprite name of the compound icon.
    std::string Icon;
    // Painted on tyre bands and used for the tyre rings of the HUD.
    engine::Color Color{1.0f, 1.0f, 1.0f, 1.0f};
    // Short compound name on car labels and standings rows ("S").
    std::string Alias;
};

using TyreRef = std::shared_ptr<TyrePropertiesSO>;

}  // namespace Properties
