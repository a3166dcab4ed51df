/*
 * Turns the command line into an Options value and holds the help text. ParseOptions walks the
 * arguments once, and each branch reads its value, checks the range and only then stores it. The
 * first problem ends the parse with a message that names the option, so the caller has one error
 * to show. Nothing is opened or started here: paths are stored as given, and whether they work is
 * found out by the code that uses them.
 */
#include "app/undercut/Options.h"

#include <cmath>
#include <cstdlib>

#include "app/common/ArgReader.h"
#include "engine/core/NumberText.h"

namespace undercut {

namespace {

// Covers the full 64-bit range, which the seed needs; --frames sets its own lower limit
// afterwards.
bool ParseUnsigned(const std::string& text, uint64_t& out) {
    return engine::ParseNumber(text, out);
}

// The whole text must be a number: "1.5s" stops at the s and is refused. The empty text is turned
// away first, because strtod would stop at its start, which is also its end, and the comparison
// would pass. strtod also reads "inf" and "nan", which isfinite rejects. On failure out may
// already have been written, so callers pass a local.
bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

}  // namespace

// The limits and defaults in this text are written out by hand, so a change to a range in
// ParseOptions or to the longest wait of a script has to be repeated here.
std::string Usage() {
    return "usage: undercut [options]\n"
           "  --headless         run with no window on a fixed frame time\n"
           "  --data-dir DIR     the persistent data path (the save file lies beside it)\n"
           "  --seed N           seed the game's random source (default: unpredictable)\n"
           "  --script FILE      run an automation script (a JSON array of steps)\n"
           "  --frames N         frames to run after the script\n"
           "  --seconds S        game seconds to run after the script\n"
           "  --frame-time T     seconds per frame (default 1/60)\n"
           "  --log FILE         write the error and information log there, one line each\n"
           "  --demo             without a window: play a short race on a fresh save of its own and\n"
           "                     print what happens (the player's own save is not touched)\n"
           "  --testbed drive    the drive testbed in the window: cars in their racing state\n"
           "  --track NAME       the testbed's track (default: the first)\n"
           "  --cars N           the testbed's cars (default 10)\n"
           "  --width W          the window's width (default 1280)\n"
           "  --height H         the window's height (default 720)\n"
           "  --shot FILE        write the window's frame after --frames frames (default 120), then quit\n"
           "  --speed N          in the window: N times the game's steps a frame, 1 to 16 (tests)\n"
           "  --help             show this\n"
           "Without --headless the game opens its window; the mouse stands in for touch.\n"
           "Script steps: {\"wait\": S}, {\"key\": \"m\"}, {\"tap\": \"TEXT OR OBJECT PATH\"},\n"
           "  {\"tap_at\": [X, Y]}, {\"until\": \"CONDITION\", \"timeout\": S}, {\"dump_ui\": \"FILE\"},\n"
           "  {\"screenshot\": \"FILE\"}; waits and timeouts at most 86400 s, keys named as a keyboard\n"
           "  reports them (\"m\", \"space\", \"f1\"). Conditions: \"text:T\" (a visible widget's text\n"
           "  contains T; visible: on screen and not hidden by a canvas group), \"widget:PATH\" (a widget\n"
           "  at that path is visible), \"log:T\" (a log line containing T was written since the step\n"
           "  began); \"not \" in front negates.\n"
           "Exit status: 0 when the script ran to its end, 1 when a step failed, 2 for bad options.\n";
}

// On failure out keeps the options read before the bad one, so it should not be used after a
// false. An option given twice keeps its last value.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (app::ArgReader in(args); in.Next();) {
        const std::string& a = in.Option();
        // Fetches the value that belongs to the current option. When this fails the branches
        // return without a message of their own, so error is whatever the reader put there.
        auto value = [&](std::string& v) { return in.Value(v, error); };
        std::string v;
        // Help does not end the parse: "--help --bogus" still fails on the unknown option.
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--data-dir needs a directory";
                return false;
            }
            out.dataDir = v;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            uint64_t seed = 0;
            if (!ParseUnsigned(v, seed)) {
                error = "--seed: \"" + v + "\" is not a whole number from 0 to 18446744073709551615";
                return false;
            }
            out.seed = seed;
        } else if (a == "--script") {
            if (!value(v)) return false;
            out.scriptPath = v;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            uint64_t n = 0;
            // The limit is tested on the 64-bit value, before it is narrowed; 100000000 fits in a
            // 32-bit int, so the cast below loses nothing.
            if (!ParseUnsigned(v, n) || n > 100000000) {
                error = "--frames: \"" + v + "\" is not a whole number from 0 to 100000000";
                return false;
            }
            out.frames = int(n);
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            double s = 0;
            if (!ParseNumber(v, s) || s < 0 || s > 1e6) {
                error = "--seconds: \"" + v + "\" is not a number of seconds from 0 to 1000000";
                return false;
            }
            out.seconds = s;
        } else if (a == "--frame-time") {
            if (!value(v)) return false;
            double t = 0;
            if (!ParseNumber(v, t) || t <= 0 || t > 1) {
                error = "--frame-time: \"" + v + "\" is not a number of seconds above 0 and at most 1";
                return false;
            }
            out.frameTime = float(t);
        } else if (a == "--log") {
            if (!value(v)) return false;
            out.logPath = v;
        } else if (a == "--demo") {
            out.demo = true;
        } else if (a == "--testbed") {
            if (!value(v)) return false;
            // Compared exactly, so "Drive" is refused.
            if (v != "drive") {
                error = "--testbed: \"" + v + "\" is not a testbed (there is: drive)";
                return false;
            }
            out.testbed = v;
        } else if (a == "--track") {
            if (!value(v)) return false;
            out.track = v;
        } else if (a == "--speed") {
            if (!value(v)) return false;
            int n = 0;
            if (!engine::ParseNumber(v, n) || n < 1 || n > 16) {
                error = "--speed: \"" + v + "\" is not a whole number from 1 to 16";
                return false;
            }
            out.speed = n;
        } else if (a == "--cars" || a == "--width" || a == "--height") {
            if (!value(v)) return false;
            int n = 0;
            // One branch serves three options: cars run from 1 to 20, width and height from 64 to
            // 8192. For "--height 50" low is 64, and the message names the option and the range 64
            // to 8192.
            const int low = a == "--cars" ? 1 : 64, high = a == "--cars" ? 20 : 8192;
            if (!engine::ParseNumber(v, n) || n < low || n > high) {
                error = a + ": \"" + v + "\" is not a whole number from " + std::to_string(low) + " to " +
                        std::to_string(high);
                return false;
            }
            (a == "--cars" ? out.cars : a == "--width" ? out.width : out.height) = n;
        } else if (a == "--shot") {
            if (!value(v)) return false;
            out.shot = v;
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    // Checked after the loop so that the order of the two does not matter. It asks whether each
    // was given, not what it holds, so "--frames 0 --seconds 1" is refused as well.
    if (out.frames && out.seconds) {
        error = "--frames and --seconds cannot both be given";
        return false;
    }
    return true;
}

}  // namespace undercut
