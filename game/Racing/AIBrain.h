#pragma once
// AIBrain: the strategy of an opponent car: the compound it starts on, when it comes into the pit
// lane, the compound it takes there and whether it has the car repaired. The choices are simple and
// random: a random compound at the start, and a stop for a random compound (with a repair when the car
// is badly damaged) as soon as the tyres fall below a fifth of their life. Driving itself is the racing
// state's business.
//
// One per opponent car, on the car object beside its CarStateManager; its subscription is bound to the
// car object and ends with it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/Properties/TyrePropertiesSO.h"

namespace Racing {

namespace Car {
class CarStateManager;
}

class AIBrain : public engine::Component {
public:
    // Below this tyre life (strictly) the opponent asks for a stop.
    static constexpr float kPitTyreLife = 0.2f;
    // Below this health (strictly) the stop includes a repair.
    static constexpr float kRepairHealth = 0.5f;

    // --- Authored: the compounds this opponent may use. Must not be empty.
    std::vector<Properties::TyreRef> AvailableTyres;

protected:
    void Awake() override;
    // Picks the starting compound and starts watching the tyres.
    void Start() override;

private:
    // An entry of AvailableTyres, uniformly at random.
    Properties::TyreRef RandomTyre() const;
    void OnTyreLife(float life);

    engine::Ptr<Car::CarStateManager> _car;
};

}  // namespace Racing
