#pragma once
// The undercut-sim command line.
//
//   undercut-sim --drive --track NAME [--cars N] [--seconds S] [--seed K] [--frame-time DT] [--content DIR]
//   undercut-sim --race K [--seed N] [--seeds COUNT] [--laps L] [--strategy TEXT] [--player-tyre NAME]
//                [--player-pit-below F] [--player-pit-tyre NAME] [--player-repair] [--json] [--frame-time DT]
//                [--content DIR]
//   undercut-sim --race K --compare STRATEGY... [--seeds N] [--seed S] [--jobs J] [--json] [--plot FILE.svg]
//                [--laps L] [--frame-time DT] [--content DIR]

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct SimOptions {
    bool help = false;
    bool drive = false;        // --drive: the drive testbed
    std::string track;         // --track: a track's content name
    int cars = 10;             // --cars
    double seconds = 180.0;    // --seconds: game seconds to drive
    uint64_t seed = 1;         // --seed
    float frameTime = 1.0f / 60.0f;  // --frame-time
    std::string contentDir;    // --content: the content directory (found by the usual rules if empty)

    // --race K: a whole race. K is the race's number in the garage's list (from 1), 0 for the
    // tutorial, or its name; it is looked up in the content, which is loaded after the options.
    bool race = false;
    std::string raceName;
    int seeds = 1;                // --seeds: this many races, seeds --seed, --seed + 1, ...
    int laps = 0;                 // --laps: a shorter (or longer) race than the content's; 0 keeps it
    std::string playerTyre;       // --player-tyre: the compound picked on the grid screen
    float playerPitBelow = 0.0f;  // --player-pit-below: a stop once the tyre life falls below this
    std::string playerPitTyre;    // --player-pit-tyre: the compound asked for at a stop
    bool playerRepair = false;    // --player-repair: stops include a repair
    std::string strategy;         // --strategy: the player's whole strategy as text (see Strategy.h)
    bool json = false;            // --json: one JSON object per race (or for the comparison)

    // --compare: the strategy lab. Every strategy runs the same seeds; the table compares them.
    std::vector<std::string> compare;
    bool seedsGiven = false;  // --seeds was given (the lab's default is 100)
    int jobs = 0;             // --jobs: worker processes; 0 takes every core
    std::string plot;         // --plot: an SVG picture of the place distributions
};

// Parses the arguments after the program name. On a fault returns false with `error` naming the
// option and what was wrong with it.
bool ParseOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error);

std::string Usage();

}  // namespace sim
