#pragma once
// DriverPropertiesSO: one driver. Loaded from content at start and shared for the whole run. Material
// and Icon are rewritten by the customisation, which deals the driver colours out to the shared
// driver definitions; everything else is read-only.

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace Properties {

// The look of a driver's suit, helmet and pit crew: a named material and its base colour. The renderer
// makes (or looks up) its material from this.
struct DriverMaterial {
    std::string Name;
    engine::Color BaseColor{1.0f, 1.0f, 1.0f, 1.0f};

    friend bool operator==(const DriverMaterial&, const DriverMaterial&) = default;
};

struct DriverPropertiesSO {
    // The content name ("driver_01"); unique among drivers.
    std::string Name;

    // The player's driver: marks the player's car, label, rows, pit box and knock-out check.
    bool IsPlayer = false;
    // Short name on the label over the car and in the standings.
    std::string Alias;
    // Name in the results list.
    std::string FullName;
    DriverMaterial Material;
    // Sprite name of the driver portrait.
    std::string Icon;
};

using DriverRef = std::shared_ptr<DriverPropertiesSO>;

}  // namespace Properties
