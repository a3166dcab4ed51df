/*
 * Works out how many laps of the race's track a compound lasts and writes it to the label once, at
 * start.
 */
#include "game/Racing/TyreLifetimeCalc.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/Racing/RaceInstaller.h"

namespace Racing {

std::string TyreLifetimeCalc::LapsText(float burnoutDistance, float trackLength) {
    // A distance of 2500 on a 1000 long track gives 2.5, so "LAPS 2-3"; exactly 3 gives "LAPS
    // 3-3".
    const float d = burnoutDistance / trackLength;
    return "LAPS " + std::to_string(int(std::floor(d))) + "-" + std::to_string(int(std::ceil(d)));
}

void TyreLifetimeCalc::Start() {
    const RaceInstaller* installer = scene().FindObjectOfType<RaceInstaller>();
    auto* label = GetComponent<engine::ui::Text>();
    if (!installer || !installer->Track || !Tyre || !label) return;
    label->SetText(LapsText(Tyre->BurnoutDistance, installer->Track->CalculateLength(0.0, 1.0)));
}

}  // namespace Racing
