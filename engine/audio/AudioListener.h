#pragma once
// The listener: where the game is heard from and how loud everything is. One for the whole run.
// The volume is the player's sound setting (1 on, 0 off); it scales every sound of the game and does
// not stop any, so waiting for a sound to end works the same with sound off. The position is where
// distance-attenuated sources are measured from; the camera brain keeps it on the live view.

#include "engine/core/Math.h"

namespace engine {

class AudioListener {
public:
    // Clamped to 0 .. 1. 1 at start.
    static void SetVolume(float volume);
    static float Volume();

    // A paused game is silent: the output hears 0 while paused, and the volume above (the player's
    // setting) is kept for the resume. The audio system follows the running scene's pause.
    static void SetPaused(bool paused);
    static bool Paused();

    static void SetPosition(const Vec3& position);
    static Vec3 Position();
};

}  // namespace engine
