/*
 * Writes the race name once and rewrites the lap counter on each lap value. The lap count is
 * copied at binding, so the race info must be filled in before.
 */
#include "game/Racing/Views/RaceView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/Racing/Race.h"

namespace Racing::Views {

void RaceView::Bind(Race& race) {
    const int laps = race.Info->LapCount;
    race.CurrentLap
        .Subscribe([this, laps](const int& lap) {
            if (auto* text = _lapText.get()) text->SetText(std::to_string(lap) + " / " + std::to_string(laps));
        })
        .AddTo(gameObject());
    if (auto* text = _raceText.get()) text->SetText(race.Info->Name);
}

}  // namespace Racing::Views
