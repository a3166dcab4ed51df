/*
 * Makes an opponent's tyre and pit choices. Awake finds the state manager on the same object,
 * Start fits a random compound and subscribes to tyre life, and a low enough life becomes a pit
 * request on the state manager.
 */
#include "game/Racing/AIBrain.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"

namespace Racing {

void AIBrain::Awake() { _car = engine::Ptr<Car::CarStateManager>(GetComponent<Car::CarStateManager>()); }

void AIBrain::Start() {
    Car::CarStateManager* car = _car.get();
    assert(car && car->PropertyManager && "an opponent's strategy sits on its car");
    Car::CarPropertyManager& props = *car->PropertyManager;
    // Written directly: the car has not driven yet, so its tyre life still reads fresh.
    props.Tyre.SetValue(RandomTyre());
    props.TyreLifeTime.Subscribe([this](const float& life) { OnTyreLife(life); }).AddTo(gameObject());
}

Properties::TyreRef AIBrain::RandomTyre() const {
    assert(!AvailableTyres.empty() && "an opponent needs at least one compound");
    const int k = engine::Random::Range(0, int(AvailableTyres.size()));
    return AvailableTyres[size_t(k)];
}

void AIBrain::OnTyreLife(float life) {
    // The negated comparison also returns for a NaN life.
    if (!(life < kPitTyreLife)) return;
    Car::CarStateManager* car = _car.get();
    // SetPitStop moves the status off NoPit, so later notifications cannot draw another compound
    // until the stop ends or is cancelled.
    if (!car || car->PittingStatus.Value() != Car::PitStatus::NoPit) return;
    const bool repair = car->PropertyManager->HealthPercentage.Value() < kRepairHealth;
    car->SetPitStop(RandomTyre(), repair);
}

}  // namespace Racing
