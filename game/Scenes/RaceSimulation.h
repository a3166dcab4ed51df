#pragma once
// RaceSimulation: one whole race run headless, from the race copy's creation through the qualifying lap,
// the grid screen, the start lights and the race to the results, on a fixed frame time and a fixed seed,
// so that the same options give the same report bit for bit. The player's car follows a stand-in
// strategy (its compound on the grid, when and for which compound it stops, whether it is repaired);
// the opponents follow their own.
//
// The report holds, for every car in final standings order, its pit stops, its lap times and its race
// time, and the checks a finished race must pass: it reached its results, every opponent whose tyres
// fell below a fifth of their life before its last lap made a stop, no car is stranded or off the
// track, and the standings agree with the cars' laps and lap fractions. Used by the race simulator,
// the race benchmark and the golden race test.

#include <cstdint>
#include <string>
#include <vector>

#include "game/Content/Catalog.h"
#include "game/Properties/RacePropertiesSO.h"
#include "game/Properties/TyrePropertiesSO.h"

namespace Scenes {

// What the player's car does: the stand-in for the player's taps.
struct PlayerStrategy {
    // The compound picked on the grid screen; empty keeps the race's starting compound.
    Properties::TyreRef Tyre;
    // A stop is asked for once the tyre life falls below this; 0 or below never stops.
    float PitBelow = 0.0f;
    // The compound fitted at a stop; empty takes the compound the car is on.
    Properties::TyreRef PitTyre;
    bool Repair = false;
};

struct RaceSimulationOptions {
    Properties::RaceRef Race;
    uint64_t Seed = 1;
    PlayerStrategy Player;
    // The length of a displayed frame. The race steps at the game's fixed 1/60 s whatever it is, and
    // the stand-in player looks before every step, so the report is the same for any frame time.
    float FrameTime = 1.0f / 60.0f;
    // A race that has not reached its results after this much game time is given up (and fails).
    double MaxSeconds = 3600.0;
    // Stop after this many steps of the game even before the results (0: no limit). The golden race
    // uses it.
    uint64_t MaxFrames = 0;
    // While the race runs, the publisher SDK's events and advert requests go nowhere (its default
    // backend would append them to the analytics log beside the player's save); its default backend
    // is back afterwards. Off for a caller that installed a backend of its own.
    bool SilencePublisher = true;
};

struct PitStopReport {
    int Lap = 0;  // the car's lap counter when it turned into the pit lane
    std::string OldTyre;
    std::string NewTyre;
    bool Repaired = false;
};

struct CarReport {
    int Place = 0;
    std::string Driver;
    std::string Car;
    bool IsPlayer = false;
    bool Finished = false;
    int Laps = 0;
    double LapPercent = 0.0;
    // Seconds from the green light to the finish; 0 when the car did not finish.
    double RaceTime = 0.0;
    // Each completed lap's time, from the first crossing of the line on.
    std::vector<double> LapTimes;
    std::vector<PitStopReport> PitStops;
    std::string Tyre;
    float TyreLife = 0.0f, Fuel = 0.0f, Health = 0.0f;
};

struct RaceReport {
    std::string Race;
    std::string Track;
    int LapCount = 0;
    uint64_t Seed = 0;
    uint64_t Frames = 0;
    double Seconds = 0.0;
    bool ReachedResults = false;
    int Reward = 0;
    std::vector<CarReport> Cars;  // final standings order
    // What failed the race's checks, one line each; empty when the race is sound.
    std::vector<std::string> Problems;
    // A hash of the final state of every car (position, heading, speed, laps, condition, pit status).
    uint64_t StateHash = 0;
};

RaceReport SimulateRace(const Content::CatalogRef& catalog, const RaceSimulationOptions& options);

// The report as text for people, or as one JSON object.
std::string FormatReport(const RaceReport& report, bool json);

}  // namespace Scenes
