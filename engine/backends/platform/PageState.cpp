#include "engine/backends/platform/PageState.h"

#include <cmath>

#include "engine/core/Application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// The page glue is JavaScript inside C++ (EM_ASM), whose $0 arguments clang would flag.
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
#endif

namespace engine::platform {

namespace {
bool g_held = false;
bool g_resumed = false;
bool g_resized = true;
double g_safe[4] = {0.0, 0.0, 0.0, 0.0};

// The page's bits for its interruptions, as web/glue.js sends them.
constexpr int kPageHidden = 1, kPageBlurred = 2, kPageUpright = 4;
}  // namespace

void PublishToPage(const char* key, double value) {
#ifdef __EMSCRIPTEN__
    // clang-format off
    EM_ASM({
        Module.undercutState = Module.undercutState || {};
        Module.undercutState[UTF8ToString($0)] = $1;
    }, key, value);
    // clang-format on
#else
    (void)key;
    (void)value;
#endif
}

void PublishFrame(const FrameReport& r) {
#ifdef __EMSCRIPTEN__
    // clang-format off
    EM_ASM({
        var s = Module.undercutState = Module.undercutState || {};
        s.frames = $0; s.clicks = $1; s.gameTime = $2; s.steps = $3; s.paused = $4;
        s.stepMs = $5; s.drawMs = $6; s.prepareMs = $7;
    }, r.frames, r.clicks, r.gameTime, r.steps, r.paused, r.stepMs, r.drawMs, r.prepareMs);
    // clang-format on
#else
    (void)r;
#endif
}

bool PageWatched() {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({ return window.undercutWatch ? 1 : 0; }) != 0;
#else
    return false;
#endif
}

bool PageHoldsGame() {
    return g_held;
}

bool TakePageResumed() {
    const bool was = g_resumed;
    g_resumed = false;
    return was;
}

bool TakePageResized() {
    const bool was = g_resized;
    g_resized = false;
    return was;
}

void PageSafeAreaCss(double out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = g_safe[i];
}

}  // namespace engine::platform

// What the page calls (web/glue.js). Plain C names, kept by the linker.
extern "C" {

#ifdef __EMSCRIPTEN__
#define UNDERCUT_PAGE_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define UNDERCUT_PAGE_EXPORT
#endif

UNDERCUT_PAGE_EXPORT void undercut_page_interrupted(int bits) {
    using engine::Application;
    using engine::Interruption;
    const bool wasHidden = Application::Interrupted(Interruption::Hidden);
    Application::SetInterrupted(Interruption::Hidden, (bits & engine::platform::kPageHidden) != 0);
    Application::SetInterrupted(Interruption::Unfocused, (bits & engine::platform::kPageBlurred) != 0);
    Application::SetInterrupted(Interruption::Upright, (bits & engine::platform::kPageUpright) != 0);
    if (wasHidden && !Application::Interrupted(Interruption::Hidden)) engine::platform::g_resumed = true;
}

UNDERCUT_PAGE_EXPORT void undercut_page_hold(int held) {
    // The end of a hold is like a page shown again: the time held is not game time.
    if (engine::platform::g_held && !held) engine::platform::g_resumed = true;
    engine::platform::g_held = held != 0;
}

UNDERCUT_PAGE_EXPORT void undercut_page_safe_area(double left, double top, double right, double bottom) {
    const double in[4] = {left, top, right, bottom};
    for (int i = 0; i < 4; ++i)
        engine::platform::g_safe[i] = std::isfinite(in[i]) && in[i] > 0.0 ? std::fmin(in[i], 1e4) : 0.0;
    // The page tells this on every resize and turn, when its size is to be read again too.
    engine::platform::g_resized = true;
}
}
