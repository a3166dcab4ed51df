#pragma once
// MonetizationService: the game's one door to interstitial adverts, and the switch that keeps them out
// of the tutorial. Process-wide.

#include <string>

class MonetizationService {
public:
    // Whether interstitials may be requested. Race::Init sets it at every race set-up: true for a
    // normal race, false for the tutorial; nothing else changes it. False before the first race.
    static inline bool IntersAvail = false;

    // Asks the publisher SDK for an interstitial at `placement` ("race_end", "pit_exit"), leaving the
    // SDK's minimum interval in force. Nothing happens while IntersAvail is false. The game neither
    // waits for the advert nor reacts to its outcome.
    static void ShowInter(const std::string& placement);
};
