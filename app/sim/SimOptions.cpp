/*
 * Turns the undercut-sim command line into a checked SimOptions, or into one message about what is
 * wrong. ParseOptions first loops over the arguments and checks each value by itself, then tests
 * how the options combine, so the order in which they were typed does not matter to those tests.
 * They tell a given option from an omitted one mostly by the default left in its field, so
 * defaults and tests have to change together. Track, race and compound names stay plain text,
 * because checking them takes the loaded content.
 */
#include "app/sim/SimOptions.h"

#include <cmath>

#include "app/common/ArgReader.h"
#include "engine/core/NumberText.h"

namespace sim {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    return engine::ParseNumber(text, out);
}

}  // namespace

// Stops at the first fault and returns false with `out` partly filled, so read it only after true.
// An option given twice keeps its last value, except --compare, which collects.
bool ParseOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error) {
    // Nothing may survive from an earlier use of `out`, because the tests after the loop read an
    // untouched default as "not given".
    out = SimOptions{};
    bool anyCommand = false;
    for (app::ArgReader in(args); in.Next();) {
        const std::string& a = in.Option();
        auto value = [&](std::string& v) { return in.Value(v, error); };
        std::string v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--drive") {
            out.drive = true;
            anyCommand = true;
        } else if (a == "--track") {
            if (!value(out.track)) return false;
            // An empty name is refused here because the --drive test at the end takes an empty
            // track to mean that --track was left out.
            if (out.track.empty()) {
                error = "--track needs a track name";
                return false;
            }
        } else if (a == "--cars") {
            if (!value(v)) return false;
            // Only the lower bound is tested: the upper one is the track's number of grid slots,
            // which is not known before the content is loaded.
            if (!ParseNumber(v, out.cars) || out.cars < 1) {
                error = "--cars must be a whole number of at least 1, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            // NaN needs the isfinite test, since it compares false with both bounds and would slip
            // past them.
            if (!ParseNumber(v, out.seconds) || !std::isfinite(out.seconds) || out.seconds <= 0.0 || out.seconds > 86400.0) {
                error = "--seconds must be a number of seconds above 0 and at most 86400, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            // No range test follows: the field is a uint64_t, whose largest value, 2^64 - 1, is
            // the upper bound in the message.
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
        } else if (a == "--race") {
            if (!value(out.raceName)) return false;
            if (out.raceName.empty()) {
                error = "--race needs a race number or name";
                return false;
            }
            out.race = true;
            anyCommand = true;
        } else if (a == "--seeds") {
            if (!value(v)) return false;
            if (!ParseNumber(v, out.seeds) || out.seeds < 1 || out.seeds > 100000) {
                error = "--seeds must be a whole number from 1 to 100000, not \"" + v + "\"";
                return false;
            }
            // Remembered apart from the value, because --seeds 1 leaves `seeds` at its default and
            // the lab must still tell it from no --seeds at all.
            out.seedsGiven = true;
        } else if (a == "--laps") {
            if (!value(v)) return false;
            if (!ParseNumber(v, out.laps) || out.laps < 1 || out.laps > 100) {
                error = "--laps must be a whole number from 1 to 100, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--player-tyre") {
            if (!value(out.playerTyre)) return false;
        } else if (a == "--player-pit-tyre") {
            if (!value(out.playerPitTyre)) return false;
        } else if (a == "--player-pit-below") {
            if (!value(v)) return false;
            // The value is a share of tyre life, so 0.3 means 30 percent. With both ends excluded,
            // 0 stays free as the mark for no such option.
            if (!ParseNumber(v, out.playerPitBelow) || !std::isfinite(out.playerPitBelow) || out.playerPitBelow <= 0.0f ||
                out.playerPitBelow >= 1.0f) {
                error = "--player-pit-below must be a tyre life between 0 and 1 (both excluded), not \"" + v + "\"";
                return false;
            }
        } else if (a == "--player-repair") {
            out.playerRepair = true;
        } else if (a == "--strategy") {
            // Kept as raw text: reading it takes the compound catalog and the race's lap count,
            // which ParseStrategy asks for.
            if (!value(out.strategy)) return false;
        } else if (a == "--compare") {
            // Takes values until the reader has no more for this option: `--compare medium
            // soft/lap2/hard` gives two strategies. A second --compare appends to the same list.
            for (std::string strategy; in.MoreValue(strategy);) out.compare.push_back(strategy);
            if (out.compare.empty()) {
                error = "--compare needs at least one strategy, as in --compare medium soft/lap2/hard";
                return false;
            }
        } else if (a == "--jobs") {
            if (!value(v)) return false;
            if (!ParseNumber(v, out.jobs) || out.jobs < 1 || out.jobs > 512) {
                error = "--jobs must be a whole number from 1 to 512, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--plot") {
            if (!value(out.plot)) return false;
            if (out.plot.empty()) {
                error = "--plot needs a file name";
                return false;
            }
        } else if (a == "--json") {
            out.json = true;
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    // Help skips the combination tests, so --help alone passes although it names no run. A bad
    // value has already failed in the loop: `--help --cars 0` is still an error.
    if (out.help) return true;
    const bool lab = !out.compare.empty();
    if (lab && !out.race) {
        error = "--compare goes with --race K: the race the strategies are compared on";
        return false;
    }
    // An accepted --jobs is at least 1 and an accepted --plot is not empty, so 0 and empty text
    // here can only mean "not given".
    if ((out.jobs != 0 || !out.plot.empty()) && !lab) {
        error = "--jobs and --plot go with --compare";
        return false;
    }
    // Gathered once for the three tests below. A --player-tyre or --player-pit-tyre with empty
    // text counts as absent.
    const bool playerOptions = !out.playerTyre.empty() || out.playerPitBelow != 0.0f ||
                               !out.playerPitTyre.empty() || out.playerRepair;
    if (lab && (playerOptions || !out.strategy.empty())) {
        error = "--compare gives the player's strategies itself: --strategy and the --player-... options "
                "go with a single race";
        return false;
    }
    if (!out.strategy.empty() && playerOptions) {
        error = "--strategy is the whole strategy: give it or the --player-... options, not both";
        return false;
    }
    // With `--compare medium` and no --seeds, `seeds` goes from 1 to 100; with --seeds 1 it stays
    // 1. The later test for seeds != 1 is not upset by this, since a lab without --race has
    // already been turned away.
    if (lab && !out.seedsGiven) out.seeds = 100;
    if (!anyCommand) {
        error = "nothing to do: give --drive or --race";
        return false;
    }
    // Without --race this must be a --drive run, as the test above has turned away lines with
    // neither. Each field is compared with its default: 1 seed, 0 laps, empty text.
    if (!out.race &&
        (out.seeds != 1 || out.laps != 0 || playerOptions || !out.strategy.empty() || out.json)) {
        error = "--seeds, --laps, --json, --strategy and the --player-... options go with --race";
        return false;
    }
    if (out.drive && out.race) {
        error = "--drive and --race are two different runs: give one";
        return false;
    }
    if (out.drive && out.track.empty()) {
        error = "--drive needs --track NAME";
        return false;
    }
    return true;
}

// main prints this on standard output for --help and on standard error after a fault. The defaults
// are written out by hand: 10 cars, 180 seconds and 1/60 have to match SimOptions, and the lab's
// 100 races have to match ParseOptions.
std::string Usage() {
    return "usage: undercut-sim --drive --track NAME [--cars N] [--seconds S] [--seed K]\n"
           "                    [--frame-time DT] [--content DIR]\n"
           "  --drive        drive N cars in their racing state (no race flow) and measure them\n"
           "  --track NAME   the track, by its content name\n"
           "  --cars N       cars on the grid (default 10; at most the track's grid slots)\n"
           "  --seconds S    game seconds to drive (default 180)\n"
           "  --seed K       the random seed (default 1): the grid order and compounds\n"
           "  --frame-time DT  the fixed frame time in seconds (default 1/60)\n"
           "  --content DIR  the content directory\n"
           "\n"
           "usage: undercut-sim --race K [--seed N] [--seeds COUNT] [--laps L] [--strategy TEXT]\n"
           "                    [--player-tyre NAME] [--player-pit-below F] [--player-pit-tyre NAME]\n"
           "                    [--player-repair] [--json] [--frame-time DT] [--content DIR]\n"
           "  --race K       a whole race, from the qualifying lap to the results: K is the race's\n"
           "                 number in the garage (from 1), 0 for the tutorial, or the race's name\n"
           "  --seed N       the random seed (default 1); the same seed gives the same race\n"
           "  --seeds COUNT  run COUNT races, seeds N, N+1, ..., and sum up their checks\n"
           "  --laps L       the race's laps instead of the content's\n"
           "  --strategy TEXT         the player's strategy (see below)\n"
           "  --player-tyre NAME      the compound the player starts on (default: the race's)\n"
           "  --player-pit-below F    the player stops once its tyre life falls below F (0..1)\n"
           "  --player-pit-tyre NAME  the compound the player takes at a stop (default: the same)\n"
           "  --player-repair         the player's stops include a repair\n"
           "  --json         one JSON object per race instead of the table\n"
           "The exit code is 0 when every race passed its checks, 1 when one did not, 2 for bad options.\n"
           "\n"
           "usage: undercut-sim --race K --compare STRATEGY... [--seeds N] [--seed S] [--jobs J] [--json]\n"
           "                    [--plot FILE.svg] [--laps L] [--frame-time DT] [--content DIR]\n"
           "  --compare STRATEGY...  the strategy lab: every strategy races the same seeds S, S+1, ...\n"
           "                 (default 100 of them); the table gives each one's mean place with its 95%\n"
           "                 interval, win and podium rates, mean race time, stops, prize and undercuts\n"
           "                 and its place distribution, and what a stop costs on the circuit\n"
           "  --jobs J       worker processes (default: every core); the table is the same for any J\n"
           "  --plot FILE    also draw the place distributions side by side as an SVG picture\n"
           "The exit code is as for --race, and 3 when a worker process failed.\n"
           "\n"
           "A strategy is START[/WHEN/COMPOUND[+repair]]...: the compound on the grid, then for each stop\n"
           "when it is made (lapN: at the end of lap N; N%: once the tyre life falls below N percent) and\n"
           "the compound fitted, +repair to repair the car too. For example: medium, soft/lap2/hard,\n"
           "hard/25%/soft+repair, soft/lap2/medium/lap4/soft.\n";
}

}  // namespace sim
