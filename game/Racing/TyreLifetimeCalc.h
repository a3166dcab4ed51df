#pragma once
// TyreLifetimeCalc: a label that tells how many laps of this race's track a set of one compound lasts,
// as a range of whole laps: "LAPS 2-3". Written once, when the label first runs.

#include <string>

#include "engine/core/Component.h"
#include "game/Properties/TyrePropertiesSO.h"

namespace Racing {

class TyreLifetimeCalc : public engine::Component {
public:
    // --- Authored.
    Properties::TyreRef Tyre;

    // The label's text for a set lasting `burnoutDistance` on a track `trackLength` long.
    static std::string LapsText(float burnoutDistance, float trackLength);

protected:
    void Start() override;
};

}  // namespace Racing
