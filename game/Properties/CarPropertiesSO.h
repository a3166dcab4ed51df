#pragma once
// CarPropertiesSO: one car model and its performance figures. Loaded from content at start and shared
// for the whole run. Only Skin is ever written after loading: the customisation deals the liveries out
// to the shared car definitions.

#include <memory>
#include <string>

#include "engine/curve/Curve.h"

namespace Properties {

struct CarPropertiesSO {
    // The content name ("car_01"); unique among cars.
    std::string Name;

    // The player's car: only it gains from the profile's upgrade levels.
    bool IsPlayer = false;
    // World units per second.
    float TopSpeed = 30.0f;
    // Below this speed the car never brakes; with an empty tank it is the top speed too.
    float MinSpeed = 5.0f;
    // World units per second squared; braking uses the same figure with a negative factor.
    float Acceleration = 10.0f;
    // Exposed to the car's figures; no driving rule reads it.
    float Brake = 30.0f;
    // Spacing of the braking look-ahead points along the racing line, authored within 3 .. 10.
    float BrakeDistance = 8.0f;
    // Straightness of the road ahead (a cosine, 1 = straight) to an acceleration factor; negative
    // values brake.
    engine::Curve AccCurve = engine::Curve::Linear(-1.0f, -1.0f, 1.0f, 1.0f);
    // Fuel units (a full tank is 100) burnt per world unit driven.
    float FuelConsumptionOverDistance = 0.02f;
    // Health units (full health is 100) lost per second of racing.
    float DamageOverTime = 0.1f;
    // Texture name of the livery on the car body.
    std::string Skin;
};

using CarRef = std::shared_ptr<CarPropertiesSO>;

}  // namespace Properties
