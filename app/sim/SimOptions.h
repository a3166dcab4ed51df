#pragma once
// The undercut-sim command line.
//
//   undercut-sim --drive --track NAME [--cars N] [--seconds S] [--seed K] [--frame-time DT] [--content DIR]
//   undercut-sim --race K [--seed N] [--seeds COUNT] [--laps L] [--player-tyre NAME] [--player-pit-below F]
//                [--player-pit-tyre NAME] [--player-repair] [--json] [--frame-time DT] [--content DIR]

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
    bool json = false;            // --json: one JSON object per race
};

// Parses the arguments after the program name. On a fault returns false with `error` naming the
// option and what was wrong with it.
bool ParseOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error);

std::string Usage();

}  // namespace sim
