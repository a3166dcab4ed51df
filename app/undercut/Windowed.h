#pragma once
// The game in its window (natively) or its page (on the web): the same game session as the harness,
// stepped and drawn by the platform's main loop. Also the drive testbed, to watch the cars drive.

#include "app/undercut/Options.h"

namespace undercut {

// Runs until the window is closed (or, with --shot, until the picture is written). Returns the exit
// status; on the web it never returns.
int RunWindowed(const Options& options);

// Lets the harness's screenshot step draw the game without a window.
void InstallHeadlessScreenshots();

}  // namespace undercut
