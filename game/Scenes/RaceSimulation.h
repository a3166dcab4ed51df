#pragma once
// RaceSimulation: one whole race run headless, from the race copy's creation through the qualifying lap,
// the grid screen, the start lights and the race to the results, on a fixed frame time and a fixed seed,
// so that the same options give the same report bit for bit. The player's car follows a stand-in
// strategy (its compound on the grid, when and for which compound it stops, whether it is repaired);
// the opponents follow their own.
//
// The report holds, for every car in final standings order, its race laps, lap times and race time,
// its pit stops with what each cost, and the checks a finished race must pass: it reached its results,
// every opponent whose tyres fell below a fifth of their life came in at its next pit entry before
// its last lap, no car is stranded, off the track or off the pit lane and its own box path, and the
// standings agree with the cars' laps and lap fractions. Used by the race simulator and its strategy
// lab, the race benchmark and the golden race test.

#include <cstdint>
#include <string>
#include <vector>

#include "game/Content/Catalog.h"
#include "game/Properties/RacePropertiesSO.h"
#include "game/Properties/TyrePropertiesSO.h"

namespace Scenes {

// One stop of the player's plan.
struct PlannedStop {
    // Asked for as the car starts this lap, so that it turns in at the end of it (lap 1 is the first
    // lap after the start). 0: asked for by tyre life instead.
    int Lap = 0;
    // With Lap 0: asked for once the tyre life falls below this.
    float Below = 0.0f;
    // The compound fitted; empty takes the compound the car is on.
    Properties::TyreRef Tyre;
    bool Repair = false;
};

// What the player's car does: the stand-in for the player's taps. A stop is never asked for on the
// last lap, where the pit entry no longer takes a car.
struct PlayerStrategy {
    // The compound picked on the grid screen; empty keeps the race's starting compound.
    Properties::TyreRef Tyre;
    // The stops, in the order they are made.
    std::vector<PlannedStop> Stops;
    // The last stop is made again every time its tyre-life condition holds.
    bool RepeatLast = false;
};

// How close behind another car a stop must be made to count as an attempt to undercut it.
constexpr double kUndercutGap = 3.0;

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
    int Lap = 0;        // the car's lap when it turned into the pit lane: it stopped at the end of that lap
    double Time = 0.0;  // seconds from the green light to the turn into the pit lane
    std::string OldTyre;
    std::string NewTyre;
    bool Repaired = false;
    // Seconds the stop cost: from the pit entry to where the pit lane rejoins the track, less the
    // car's usual time over that stretch of track on laps without a stop. Negative when unknown (the
    // race ended first, or there was no lap without a stop to compare with).
    double Lost = -1.0;
};

struct CarReport {
    int Place = 0;
    std::string Driver;
    std::string Car;
    bool IsPlayer = false;
    bool Finished = false;
    // Race laps completed: a finisher's laps at its finish (the race's laps, or fewer for a car that
    // was lapped); laps driven after the finish are not race laps.
    int Laps = 0;
    // A finisher that was lapped: how many laps short of the race's it finished.
    int LapsDown = 0;
    // The lap counter itself (crossings of the line since the start) and the fraction of the current
    // lap, as the standings read them when the report was made.
    int LapCounter = 0;
    double LapPercent = 0.0;
    // Seconds from the green light to the finish; 0 when the car did not finish.
    double RaceTime = 0.0;
    // Each race lap's time, from the first crossing of the line to the finish.
    std::vector<double> LapTimes;
    std::vector<PitStopReport> PitStops;
    std::string Tyre;
    float TyreLife = 0.0f, Fuel = 0.0f, Health = 0.0f;
};

// A stop the player made close behind another car, which came in later: the undercut. Won when the
// player was ahead of that car once both had stopped.
struct UndercutReport {
    int Lap = 0;  // the player's stop
    std::string Rival;
    double Gap = 0.0;  // seconds the rival was ahead at the pit entry
    int RivalLap = 0;  // the rival's stop
    bool Won = false;
};

struct RaceReport {
    std::string Race;
    std::string Track;
    int LapCount = 0;
    uint64_t Seed = 0;
    uint64_t Frames = 0;
    double Seconds = 0.0;
    double Green = 0.0;  // game time of the green light (0 when the race never started)
    bool ReachedResults = false;
    int Reward = 0;
    std::vector<CarReport> Cars;  // final standings order
    // Every stop of the player made at most kUndercutGap seconds behind the car placed just ahead,
    // which stopped on a later lap before the race ended.
    std::vector<UndercutReport> Undercuts;
    // What failed the race's checks, one line each; empty when the race is sound.
    std::vector<std::string> Problems;
    // A hash of the final state of every car (position, heading, speed, laps, condition, pit status).
    uint64_t StateHash = 0;
};

RaceReport SimulateRace(const Content::CatalogRef& catalog, const RaceSimulationOptions& options);

// The report as text for people, or as one JSON object.
std::string FormatReport(const RaceReport& report, bool json);

}  // namespace Scenes
