#pragma once
// The undercut-sim command line.
//
//   undercut-sim --drive --track NAME [--cars N] [--seconds S] [--seed K] [--frame-time DT] [--content DIR]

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
};

// Parses the arguments after the program name. On a fault returns false with `error` naming the
// option and what was wrong with it.
bool ParseOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error);

std::string Usage();

}  // namespace sim
