#pragma once
// CarPropertyManager: a car's condition (tyre wear, fuel, health) and the effective figures the
// driving model reads every frame (minimum and top speed, acceleration, brake distance). One per car
// object, beside the car's CarStateManager; lives as long as the car.
//
// Condition changes only while the car races (per frame, from the distance driven since the start or
// the last pit exit and from racing time), by the knock-out crash, by the pit services (repair,
// refuel) and by fitting tyres. The figures are recomputed on every call, never cached.
//
// The boost timer and the repair and refuel tweens are bound to the car object and end with it.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/curve/Curve.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subscription.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/Properties/CarPropertiesSO.h"
#include "game/Properties/DriverPropertiesSO.h"
#include "game/Properties/TyrePropertiesSO.h"
#include "game/Racing/Car/TyreLoc.h"
#include "game/Vorlo/Utility/SerializedDictionary.h"

namespace Racing::Car {

class CarStateManager;

// The player's upgrade levels as they act on a car: 0 .. 5 each.
struct UpgradeLevels {
    int Engine = 0;
    int Gearbox = 0;
    int Wing = 0;
    int Durability = 0;
};

class CarPropertyManager : public engine::Component {
public:
    static constexpr float StartFuel = 100.0f;
    static constexpr float StartHealth = 100.0f;
    // The highest level the garage sells of each upgrade.
    static constexpr int kMaxUpgradeLevel = 5;

    // --- Authored (set by the car template).
    // Factor on MinSpeed(), TopSpeed() and Acceleration() while OnBoost is true.
    float BoostMultiplier = 1.25f;
    Properties::DriverRef Driver;
    Properties::CarRef Car;
    // The compound on the car. The template authors the first one (it must not be empty: the tyre
    // colour subscription reads it on creation); the grid screen and the opponents' strategy may set it
    // before the start, the pit stop through SetTyre.
    engine::ReactiveProperty<Properties::TyreRef> Tyre;
    // The painted parts: the body's own material takes the livery, the driver meshes the driver's
    // material, and the tyre band (material 1) of each wheel the compound's colour.
    engine::Ptr<engine::MeshRenderer> BodyMesh;
    std::vector<engine::Ptr<engine::MeshRenderer>> DriverMesh;
    Vorlo::Utility::SerializedDictionary<TyreLoc, engine::Ptr<engine::MeshRenderer>> TyreMesh;

    // --- Published condition, each 1 (full) .. 0.
    engine::ReactiveProperty<float> TyreLifeTime{1.0f};
    engine::ReactiveProperty<float> FuelPercentage{1.0f};
    engine::ReactiveProperty<float> HealthPercentage{1.0f};
    // Laps the fuel left lasts on the car's current racing line (authored initial value).
    engine::ReactiveProperty<float> FuelLapAmount{0.0f};
    // A boost is running (authored initial value).
    engine::ReactiveProperty<bool> OnBoost{false};

    // --- Effective figures: the car model, shifted by the compound's wear, the player's upgrades and
    // the car's state (boost, empty tank, damage).
    float MinSpeed() const;
    float TopSpeed() const;
    float Acceleration() const;
    float BrakeDistance() const;
    const engine::Curve& AccCurve() const;
    float Brake() const;

    // Starts a boost of `duration` seconds. A second call while one runs starts a second timer; the
    // first timer to expire ends the boost.
    void Boost(float duration);
    // Animates health back to full over `time` seconds (the pit box's repair).
    void Repair(float time);
    // Animates fuel back to a full tank over 2 seconds (the pit box's refuel).
    void Refuel();
    // Fits a new set of `value` tyres: tyre life reads 1 at once. `value` must not be empty.
    void SetTyre(Properties::TyreRef value);
    // The damage a knock-out costs the attacker: 30 health, 5 less per durability level.
    void Crash();

    // The levels that act on this car: the profile's levels for the player's car; for any other car
    // only durability, which divides every car's damage. All 0 without a profile.
    UpgradeLevels Levels() const;
    static int ProfileDurabilityLevel();

    // The texture of a livery by its name (CarPropertiesSO::Skin), installed by whoever owns the
    // liveries. While none is installed, or it knows no such livery, the body keeps its texture.
    static inline std::function<engine::TexturePtr(const std::string& skin)> LiveryTextures;

    // Raw condition, for tests and the testbed.
    float TyreAge() const { return _tyreAge; }
    float Fuel() const { return _fuel; }
    float Health() const { return _health; }

protected:
    void Awake() override;
    void Update() override;

private:
    void PaintBodyAndDriver();
    void PaintTyres(const Properties::TyrePropertiesSO& tyre);
    void SetHealth(float health);
    void SetFuel(float fuel);
    bool IsPlayerCar() const { return Car && Car->IsPlayer; }

    float _tyreAge = 0.0f;
    float _fuel = StartFuel;
    float _health = StartHealth;
    engine::Ptr<CarStateManager> _car;
};

}  // namespace Racing::Car
