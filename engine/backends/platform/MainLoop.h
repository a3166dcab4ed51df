#pragma once
// The one main loop of the native and the web build. Each turn: events are handled, the app runs one
// displayed frame (it steps its game by fixed steps, as many as the frame's real time calls for, and
// draws it once; engine/core/FixedSteps.h) and the window shows it. A minimised window runs no frames
// and sleeps until it is restored; time spent minimised or with the page hidden is not game time.
//
// Natively RunMainLoop returns when the window is closed or the app is done. On the web it hands the
// loop to the browser (one frame per display refresh) and never returns: the window and the app must
// live for the rest of the program.

#include "engine/backends/platform/Window.h"

namespace engine::platform {

class App {
public:
    virtual ~App() = default;
    // Once, before the first frame, after the persistent storage is ready (on the web it is read
    // from the browser first, which takes a moment).
    virtual void Start() {}
    // One displayed frame, `dt` seconds of real time after the last one: step the game by the fixed
    // steps that time calls for and draw it into the window's framebuffer.
    virtual void Frame(float dt) = 0;
    // Asked after every frame; true ends the loop.
    virtual bool Done() const { return false; }
};

struct LoopOptions {
    // Most fixed steps one frame runs at speed 1: 12 steps (0.2 s) keep the game in real time down to
    // 5 frames a second; a longer stall (loading, a debugger) is not caught up.
    int maxStepsPerFrame = 12;
    // Above 0: every frame counts as exactly this long, whatever the clock says (pictures, tests).
    float fixedDeltaTime = 0.0f;
    // Fixed steps per step of real time (1..16): a test plays a whole race this many times faster.
    int speed = 1;
    // Above 0: the loop ends after this many frames.
    long maxFrames = 0;
};

inline constexpr int kMaxLoopSpeed = 16;

void RunMainLoop(Window& window, App& app, const LoopOptions& options = {});

}  // namespace engine::platform
