#pragma once
// The one main loop of the native and the web build. Each turn: events are handled, the app runs one
// frame (steps its scene and draws it) and the window shows it. A minimised window runs no frames
// (the game is paused) and sleeps until it is restored. Frame times are real time, capped, or a fixed
// step when asked for.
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
    // One frame of `dt` seconds: step the game and draw it into the window's framebuffer.
    virtual void Frame(float dt) = 0;
    // Asked after every frame; true ends the loop.
    virtual bool Done() const { return false; }
};

struct LoopOptions {
    // A long stall (loading, a debugger, a hidden tab) steps the game at most this much.
    float maxDeltaTime = 1.0f / 15.0f;
    // Above 0: every frame steps exactly this long, whatever the clock says.
    float fixedDeltaTime = 0.0f;
    // Above 0: the loop ends after this many frames.
    long maxFrames = 0;
};

void RunMainLoop(Window& window, App& app, const LoopOptions& options = {});

}  // namespace engine::platform
