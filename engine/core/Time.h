#pragma once
// Game time of the current scene. The scaled clock (DeltaTime, Now) stops when the time scale is 0;
// the unscaled one always runs. Both move only when the scene steps a frame.

#include <cstdint>

namespace engine {

struct Clock {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    uint64_t frameCount = 0;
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
    static uint64_t FrameCount();
};

}  // namespace engine
