#pragma once
// What a browser test needs to press the game by touch like a player: every button on the screen, and
// a few facts of the run. Published to the page as Module.undercutButtons (an array of
// {path, text, icon, x, y, on, reach}: x and y the centre as fractions of the screen from the top
// left, icon the sprite of the button's "Icon" child, on whether it takes taps, reach whether a tap at
// its centre lands on it rather than on something over it) and Module.undercutGame
// ({race: the running race's name or "", playerSkin: the livery the player's race car wears, volume:
// the listener's volume, time: the game's unscaled seconds so far}). Natively nothing is published.

#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/UiAutomation.h"

namespace undercut {

// `buttons`: engine::ui::VisibleButtons(scene), shared with the page's other readouts.
void PublishButtons(engine::Scene& scene, const std::vector<engine::ui::WidgetMatch>& buttons);

}  // namespace undercut
