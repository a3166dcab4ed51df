#pragma once
// RacePropertiesSO: one race event: its track, laps, price and prizes. Loaded from content at start
// and shared for the whole run. Its only run-time state is the unlock flag, kept in the save store.

#include <memory>
#include <string>
#include <vector>

#include "game/Properties/TyrePropertiesSO.h"

namespace Properties {

struct RacePropertiesSO {
    // Shown in the race HUD and the garage; also the prefix of the unlock key. Unique among races.
    std::string Name;
    // A car has finished when its lap counter exceeds this.
    int LapCount = 3;
    // Sprite name of the race card picture.
    std::string Icon;
    // Money needed to unlock the race.
    int Cost = 0;
    // Prize for each finishing place, index 0 for first; at least one entry per car of the race.
    std::vector<int> PrizeTable;
    // Open before the player has bought it.
    bool DefaultUnlocked = false;
    // The tutorial race: no qualifying lap, no adverts, tutorial prompts.
    bool IsTutorial = false;

    // The content name of the track the race is held on.
    std::string Track;
    // How many cars start: the first CarCount car and driver definitions, in content order (the
    // player's first), on the track's first CarCount grid slots and pit boxes.
    int CarCount = 10;
    // The compound every car stands on before the start (the player may change it on the grid; the
    // tutorial has no grid screen, so its cars start on this).
    TyreRef StartTyre;
    // The compounds the opponents choose from, at the start and at their stops; never empty once
    // loaded.
    std::vector<TyreRef> OpponentTyres;

    // The save-store key of the unlock flag: Name followed directly by "_unlocked". Races that share a
    // Name share the flag.
    std::string UnlockKey() const { return Name + "_unlocked"; }
    // The stored flag, or DefaultUnlocked when none is stored. Never writes.
    bool IsUnlocked() const;
    // Stores the flag; the save file is rewritten at once.
    void SetIsUnlocked(bool value) const;
};

using RaceRef = std::shared_ptr<RacePropertiesSO>;

}  // namespace Properties
