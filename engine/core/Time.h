#pragma once
// Game time of the current scene. The scaled clock (DeltaTime, Now) stops when the time scale is 0
// and while the scene is paused; the unscaled one always runs. Both move only when the scene steps.
//
// The time scale and the pause are two separate layers: the game sets the scale (0 while a tutorial
// prompt shows), the pause menu and the platform's interruptions set the pause, and game time runs
// only while the scale is above 0 and the scene is not paused. Neither touches the other.

#include <cstdint>

namespace engine {

struct Clock {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    uint64_t frameCount = 0;
    bool paused = false;
};

class Time {
public:
    // Scaled frame time of the frame being run.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Scaled time since the scene started.
    static double Now();
    static double UnscaledNow();
    static float TimeScale();
    static void SetTimeScale(float scale);
    // The pause layer (Scene::SetPaused): game time stands still whatever the time scale.
    static bool Paused();
    static uint64_t FrameCount();
};

}  // namespace engine
