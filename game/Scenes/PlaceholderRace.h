#pragma once
// PlaceholderRace: stands in for a race (or the tutorial) until the real race templates exist. It
// shows its title, sets the advert switch as a race set-up does, and after `Duration` seconds of game
// time asks for the "race_end" interstitial and ends itself through GameCore::EndRace, so the whole
// flow from the garage into a race and back runs end to end.

#include <string>

#include "engine/core/Component.h"
#include "engine/reactive/Subscription.h"

namespace Scenes {

class PlaceholderRace : public engine::Component {
public:
    // --- Authored.
    std::string Title = "RACE";
    float Duration = 4.0f;    // game seconds from the first frame to the end of the race
    bool IsTutorial = false;  // the tutorial shows no adverts

protected:
    void Start() override;

private:
    engine::Subscription _end;
};

}  // namespace Scenes
