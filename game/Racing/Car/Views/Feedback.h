#pragma once
// Feedback: what every accepted tap of a race action gives the player: the click (with a random pitch)
// and a medium haptic pulse.

namespace Racing::Car::Views::Feedback {

void Tap();

}  // namespace Racing::Car::Views::Feedback
