#pragma once
// RaceIcons: a race card's picture of its circuit: the track's centre line seen from above, with the
// finish line, handed to the card's TrackOutline.

#include "game/Content/TrackData.h"
#include "game/Garage/Race/TrackOutline.h"

namespace Scenes {

// Gives `outline` the circuit of `track`, from above: x to the right, z up the picture.
void ShowTrackOutline(Garage::Race::TrackOutline& outline, const Content::TrackData& track);

}  // namespace Scenes
