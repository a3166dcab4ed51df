#include "engine/backends/platform/MainLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <chrono>

#include "engine/backends/platform/PageState.h"
#include "engine/backends/platform/PersistentStorage.h"
#include "engine/core/Application.h"

namespace engine::platform {

namespace {

struct Loop {
    Window* window;
    App* app;
    LoopOptions options;
    bool started = false;
    long frames = 0;
    std::chrono::steady_clock::time_point last;

    // One turn; false when the loop should end.
    bool Turn() {
        window->PollEvents();
        if (window->ShouldClose()) return false;
        auto now = std::chrono::steady_clock::now();
        if (!started) {
            if (!PersistentStorageReady()) return true;
            app->Start();
            started = true;
            last = now;
        }
        if (window->Minimized()) {
            window->WaitEvents(0.25);
            // Time spent minimised is not game time.
            last = std::chrono::steady_clock::now();
            return true;
        }
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (options.fixedDeltaTime > 0.0f) dt = options.fixedDeltaTime;
        // A page that was hidden, is held until the player's first tap or asks to be turned (a phone
        // held upright) owes the game no time.
        if (TakePageResumed() || PageHoldsGame() || Application::Interrupted(Interruption::Upright))
            dt = 0.0f;
        app->Frame(dt);
        window->SwapBuffers();
        ++frames;
        if (options.maxFrames > 0 && frames >= options.maxFrames) return false;
        return !app->Done();
    }
};

#ifdef __EMSCRIPTEN__
void WebTurn(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (!loop->Turn()) emscripten_cancel_main_loop();
}
#endif

}  // namespace

void RunMainLoop(Window& window, App& app, const LoopOptions& options) {
#ifdef __EMSCRIPTEN__
    // Lives as long as the page.
    static Loop loop{&window, &app, options, false, 0, {}};
    loop.last = std::chrono::steady_clock::now();
    emscripten_set_main_loop_arg(WebTurn, &loop, 0, 1);
#else
    Loop loop{&window, &app, options, false, 0, {}};
    loop.last = std::chrono::steady_clock::now();
    while (loop.Turn()) {
    }
#endif
}

}  // namespace engine::platform
