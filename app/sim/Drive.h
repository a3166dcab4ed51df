#pragma once
// The drive testbed of undercut-sim: drives the cars of one track in their racing state and prints,
// for every car, what the driving model did, plus the time the racing lines took.

#include <iosfwd>

#include "app/sim/SimOptions.h"
#include "game/Racing/Car/DriveTestbed.h"

namespace sim {

// Runs --drive; returns the process's exit code (2 for a fault of the options or the content,
// reported on `err`).
int RunDrive(const SimOptions& options, std::ostream& out, std::ostream& err);

// The printed report.
void PrintDriveReport(const Racing::Car::DriveReport& report, uint64_t seed, std::ostream& out);

}  // namespace sim
