#pragma once
// The race mode of undercut-sim: whole races from the qualifying lap to the results, headless and
// faster than real time, with the player's car on a stand-in strategy given by the options. For every
// race it prints the final standings and, for every car, its pit stops, lap times and race time, and
// the race's checks; with several seeds, a summary of the checks over all of them.

#include <iosfwd>

#include "app/sim/SimOptions.h"

namespace sim {

// Runs --race; returns the process's exit code: 0 when every race passed its checks, 1 when one did
// not, 2 for a fault of the options or the content (reported on `err`).
int RunRace(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace sim
