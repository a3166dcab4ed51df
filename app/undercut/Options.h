#pragma once
// The undercut command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace undercut {

struct Options {
    bool help = false;
    bool headless = false;
    std::string dataDir;             // --data-dir: the persistent data path
    std::optional<uint64_t> seed;    // --seed
    std::string scriptPath;          // --script
    std::optional<int> frames;       // --frames: frames to run after the script
    std::optional<double> seconds;   // --seconds: game seconds to run after the script
    float frameTime = 1.0f / 60.0f;  // --frame-time
    std::string logPath;             // --log

    // The window (without --headless).
    bool demo = false;               // --demo: a race played headless and printed (Demo.h)
    std::string testbed;             // --testbed drive: the drive testbed instead of the game
    std::string track;               // --track NAME: the testbed's track
    int cars = 10;                   // --cars N: the testbed's cars
    int width = 1280, height = 720;  // --width, --height: the window's size
    std::string shot;                // --shot FILE: write the frame after --frames (default 120), then quit
    int speed = 1;                   // --speed N: N times the game's steps per frame (tests), 1..16
};

// Parses the arguments after the program name. On a fault returns false with `error` naming the
// option and what was wrong with it.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

std::string Usage();

}  // namespace undercut
