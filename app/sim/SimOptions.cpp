#include "app/sim/SimOptions.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace sim {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error) {
    out = SimOptions{};
    bool anyCommand = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--drive") {
            out.drive = true;
            anyCommand = true;
        } else if (a == "--track") {
            if (!value(out.track)) return false;
            if (out.track.empty()) {
                error = "--track needs a track name";
                return false;
            }
        } else if (a == "--cars") {
            if (!value(v)) return false;
            if (!ParseNumber(v, out.cars) || out.cars < 1) {
                error = "--cars must be a whole number of at least 1, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            if (!ParseNumber(v, out.seconds) || !std::isfinite(out.seconds) || out.seconds <= 0.0 || out.seconds > 86400.0) {
                error = "--seconds must be a number of seconds above 0 and at most 86400, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!ParseNumber(v, out.seed)) {
                error = "--seed must be a whole number from 0 to 18446744073709551615, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--frame-time") {
            if (!value(v)) return false;
            if (!ParseNumber(v, out.frameTime) || !std::isfinite(out.frameTime) || out.frameTime <= 0.0f ||
                out.frameTime > 0.1f) {
                error = "--frame-time must be a number of seconds above 0 and at most 0.1, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--content") {
            if (!value(out.contentDir)) return false;
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    if (out.help) return true;
    if (!anyCommand) {
        error = "nothing to do: give --drive";
        return false;
    }
    if (out.drive && out.track.empty()) {
        error = "--drive needs --track NAME";
        return false;
    }
    return true;
}

std::string Usage() {
    return "usage: undercut-sim --drive --track NAME [--cars N] [--seconds S] [--seed K]\n"
           "                    [--frame-time DT] [--content DIR]\n"
           "  --drive        drive N cars in their racing state (no race flow) and measure them\n"
           "  --track NAME   the track, by its content name\n"
           "  --cars N       cars on the grid (default 10; at most the track's grid slots)\n"
           "  --seconds S    game seconds to drive (default 180)\n"
           "  --seed K       the random seed (default 1): the grid order and compounds\n"
           "  --frame-time DT  the fixed frame time in seconds (default 1/60)\n"
           "  --content DIR  the content directory\n";
}

}  // namespace sim
