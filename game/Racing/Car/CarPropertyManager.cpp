/*
 * Turns distance driven and racing time into tyre wear, fuel and health, and those into the car's
 * speed, acceleration and braking figures. Update derives wear and fuel afresh from the state
 * manager's distance, while health is worn down step by step from its last value. The figures read
 * the published condition, the boost flag and the profile's levels at the moment of the call, so a
 * change in any of them shows at once.
 */
#include "game/Racing/Car/CarPropertyManager.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reactive/Timers.h"
#include "engine/tween/Tween.h"
#include "game/Game/GameCore.h"
#include "game/Racing/Car/CarStateManager.h"

namespace Racing::Car {

namespace {
// A save file edited by hand may hold any number; the figures are only tuned for 0 .. 5, and a
// negative durability would divide by zero.
int ClampLevel(int level) { return std::clamp(level, 0, CarPropertyManager::kMaxUpgradeLevel); }
}  // namespace

void CarPropertyManager::Awake() {
    _car = engine::Ptr<CarStateManager>(GetComponent<CarStateManager>());
    assert(Car && Driver && "the car template sets the car and the driver");
    assert(Tyre.Value() && "the car template fits a first compound");

    PaintBodyAndDriver();

    _tyreAge = 0.0f;
    _fuel = StartFuel;
    _health = StartHealth;
    TyreLifeTime.SetValue(1.0f);
    FuelPercentage.SetValue(1.0f);
    HealthPercentage.SetValue(1.0f);

    // Subscribing also delivers the compound already fitted, so the first set is painted here
    // without a separate call.
    Tyre.Subscribe([this](const Properties::TyreRef& tyre) {
            if (tyre) PaintTyres(*tyre);
        })
        .AddTo(gameObject());
}

void CarPropertyManager::Update() {
    CarStateManager* car = _car.get();
    // Condition stands still outside the racing state, which leaves health and fuel to the repair
    // and refuel tweens during a stop.
    if (!car || !car->IsRacing()) return;
    const Properties::TyrePropertiesSO& tyre = *Tyre.Value();
    const float d = car->GetDistanceTravelled();

    // With a BurnoutDistance of 3000, 750 units driven give a life of 0.75; past 3000 the clamp
    // holds life at 0.
    _tyreAge = std::clamp(d, 0.0f, tyre.BurnoutDistance);
    TyreLifeTime.SetValue(1.0f - _tyreAge / tyre.BurnoutDistance);

    // Counted from StartFuel, not from the last _fuel, so no error builds up over frames: 2000
    // units at 0.01 per unit leave 80.
    _fuel = std::clamp(StartFuel - d * Car->FuelConsumptionOverDistance, 0.0f, StartFuel);
    FuelPercentage.SetValue(_fuel / StartFuel);
    const float lapFuel = car->GetLineLen() * Car->FuelConsumptionOverDistance;
    // With no line length or no consumption the division has no meaning, and the last published
    // amount stays.
    if (lapFuel > 0.0f) FuelLapAmount.SetValue(_fuel / lapFuel);

    // Level 0 takes the full rate, level 1 half and level 5 a sixth; the added 1 keeps the divisor
    // above zero.
    const float damage = engine::Time::DeltaTime() * Car->DamageOverTime / float(Levels().Durability + 1);
    SetHealth(_health - damage);
}

UpgradeLevels CarPropertyManager::Levels() const {
    UpgradeLevels levels;
    if (!GameCore::HasProfile()) return levels;
    ::Profile& profile = GameCore::Profile();
    levels.Durability = ClampLevel(profile.DurabilityLevel.Value());
    if (IsPlayerCar()) {
        levels.Engine = ClampLevel(profile.EngineLevel.Value());
        levels.Gearbox = ClampLevel(profile.GearboxLevel.Value());
        levels.Wing = ClampLevel(profile.WingLevel.Value());
    }
    return levels;
}

int CarPropertyManager::ProfileDurabilityLevel() {
    return GameCore::HasProfile() ? ClampLevel(GameCore::Profile().DurabilityLevel.Value()) : 0;
}

float CarPropertyManager::MinSpeed() const {
    const float life = TyreLifeTime.Value();
    // An engine level adds 0.5 here but 1 in TopSpeed, so level 4 gives 2 and 4. The boost
    // multiplies the whole sum.
    float v = Car->MinSpeed + Tyre.Value()->MinSpeedModifier.Evaluate(life) + 0.5f * float(Levels().Engine);
    if (OnBoost.Value()) v *= BoostMultiplier;
    return v;
}

// The exact comparison with zero works because the clamps on _fuel return 0.0f itself once the
// tank is used up.
float CarPropertyManager::TopSpeed() const {
    // An empty tank leaves the car crawling at its minimum speed.
    if (_fuel == 0.0f) return MinSpeed();
    const float life = TyreLifeTime.Value();
    float v = Car->TopSpeed + Tyre.Value()->TopSpeedModifier.Evaluate(life) + float(Levels().Engine);
    const float health = HealthPercentage.Value();
    // Health of 0.1 costs 0.2 * 10 = 2 units of speed, and health of 0 costs 3. This comes before
    // the boost, which therefore scales the loss too.
    if (health < 0.3f) v += (0.3f - health) * -10.0f;
    if (OnBoost.Value()) v *= BoostMultiplier;
    return v;
}

float CarPropertyManager::Acceleration() const {
    const float life = TyreLifeTime.Value();
    float v = Car->Acceleration + Tyre.Value()->AccModifier.Evaluate(life) + float(Levels().Gearbox);
    if (OnBoost.Value()) v *= BoostMultiplier;
    return v;
}

float CarPropertyManager::BrakeDistance() const {
    const float life = TyreLifeTime.Value();
    // Each wing level shortens braking by 0.5, so level 5 takes off 2.5; the floor below keeps the
    // distance from going negative.
    const float v = Car->BrakeDistance + Tyre.Value()->BrakeDistanceModifier.Evaluate(life) -
                    0.5f * float(Levels().Wing);
    return std::max(v, 0.0f);
}

const engine::Curve& CarPropertyManager::AccCurve() const { return Car->AccCurve; }

float CarPropertyManager::Brake() const { return Car->Brake; }

void CarPropertyManager::Boost(float duration) {
    OnBoost.SetValue(true);
    engine::Timer(duration, [this] { OnBoost.SetValue(false); }).AddTo(gameObject());
}

void CarPropertyManager::Repair(float time) {
    // Every step goes through SetHealth, so the published percentage climbs along with the raw
    // value.
    engine::Tweens::To([this] { return _health; }, [this](const float& v) { SetHealth(v); }, StartHealth, time)
        .SetTarget(*this);
}

void CarPropertyManager::Refuel() {
    engine::Tweens::To([this] { return _fuel; },
                       [this](const float& v) {
                           SetFuel(v);
                           const CarStateManager* car = _car.get();
                           const float lapFuel = car ? car->GetLineLen() * Car->FuelConsumptionOverDistance : 0.0f;
                           // Update publishes this only while the car races, so the tween must
                           // refresh it for the lap count to rise during the stop.
                           if (lapFuel > 0.0f) FuelLapAmount.SetValue(_fuel / lapFuel);
                       },
                       StartFuel, 2.0f)
        .SetTarget(*this);
}

void CarPropertyManager::SetTyre(Properties::TyreRef value) {
    assert(value && "SetTyre needs a compound");
    Tyre.SetValue(std::move(value));
    _tyreAge = 0.0f;
    // This holds only until the next racing Update, which recomputes life from the distance
    // travelled; ExitPit resets that distance when it returns the car to racing.
    TyreLifeTime.SetValue(1.0f);
}

// Durability level 2 costs 20 health and level 5 costs 5; SetHealth stops the result at 0.
void CarPropertyManager::Crash() { SetHealth(_health - (30.0f - 5.0f * float(ProfileDurabilityLevel()))); }

void CarPropertyManager::SetHealth(float health) {
    _health = std::clamp(health, 0.0f, StartHealth);
    HealthPercentage.SetValue(_health / StartHealth);
}

void CarPropertyManager::SetFuel(float fuel) {
    _fuel = std::clamp(fuel, 0.0f, StartFuel);
    FuelPercentage.SetValue(_fuel / StartFuel);
}

void CarPropertyManager::PaintBodyAndDriver() {
    if (engine::MeshRenderer* body = BodyMesh.get()) {
        engine::TexturePtr livery = LiveryTextures ? LiveryTextures(Car->Skin) : nullptr;
        if (livery)
            if (engine::MaterialPtr own = body->GetMaterial(0)) own->SetTexture(engine::Material::kBaseMap, livery);
    }
    const Properties::DriverMaterial& look = Driver->Material;
    // One material is created and shared by all the driver meshes, unlike the livery, which goes
    // on the body's own material.
    engine::MaterialPtr suit = engine::Material::Create(look.Name, look.BaseColor);
    for (const auto& handle : DriverMesh)
        if (engine::MeshRenderer* mesh = handle.get()) mesh->SetSharedMaterial(suit, 0);
}

void CarPropertyManager::PaintTyres(const Properties::TyrePropertiesSO& tyre) {
    for (int i = 0; i < kTyreLocCount; ++i) {
        const auto loc = TyreLoc(i);
        // A wheel without an entry is skipped, and the others are still painted.
        if (!TyreMesh.ContainsKey(loc)) continue;
        engine::MeshRenderer* wheel = TyreMesh[loc].get();
        if (!wheel) continue;
        // Material 1 is the tyre band.
        if (engine::MaterialPtr band = wheel->GetMaterial(1)) band->SetColor(tyre.Color);
    }
}

}  // namespace Racing::Car
