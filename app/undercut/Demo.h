#pragma once
// `undercut --demo`: a short real race played headless, printed as it goes. The game starts on a
// fresh save in a folder of its own (made for the run and removed afterwards, so the player's own
// save is never read or written; --data-dir names another folder, which is kept), skips the tutorial,
// takes the first race of the garage, starts from its grid slot on the race's compound, comes in once
// for hard tyres when its tyres run low, and finishes; then it presses continue on the results and
// prints the money the garage shows. What it prints: the races on offer, the grid, every lap of the
// player's car (place, tyres, fuel), both ends of its stop, every car's finish, the prize and the money.

#include <iosfwd>

#include "app/undercut/Options.h"

namespace undercut {

// Returns the exit status: 0 when the race ran to its results and the prize reached the garage's
// money, 1 when it did not.
int RunDemo(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace undercut
