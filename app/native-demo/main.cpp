// native-demo: proves the platform layer end to end — a window with an OpenGL ES 3 context, the lit
// and shadowed world, the interface with text and sprites, touch or mouse input, sound output and a
// screenshot. The same program is the web build's demo page.
//
//   native-demo [--screenshot FILE] [--frames N] [--width W] [--height H] [--hidden] [--debug]
//
// With --screenshot the demo runs N frames (60 by default) on a fixed step, writes FILE and exits.
// Keys: f3 switches the debug lines on and off, f12 writes a screenshot.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "DemoScene.h"
#include "engine/backends/gl/Renderer.h"
#include "engine/backends/platform/GameHost.h"
#include "engine/backends/platform/PageState.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/DebugDraw.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

struct Options {
    std::string screenshot;
    long frames = 0;
    int width = 1280, height = 720;
    bool hidden = false;
    bool debug = false;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "native-demo: %s needs a value\n", what);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--screenshot") {
            const char* v = next("--screenshot");
            if (!v) return false;
            o.screenshot = v;
        } else if (a == "--frames") {
            const char* v = next("--frames");
            if (!v) return false;
            o.frames = std::atol(v);
        } else if (a == "--width") {
            const char* v = next("--width");
            if (!v) return false;
            o.width = std::atoi(v);
        } else if (a == "--height") {
            const char* v = next("--height");
            if (!v) return false;
            o.height = std::atoi(v);
        } else if (a == "--hidden") {
            o.hidden = true;
        } else if (a == "--debug") {
            o.debug = true;
        } else {
            std::fprintf(stderr, "native-demo: unknown option %s\n", a.c_str());
            return false;
        }
    }
    if (!o.screenshot.empty() && o.frames <= 0) o.frames = 60;
    return true;
}

// Where the page's test should tap: the pit button, as fractions of the screen from the top left.
void PublishPitButton(engine::Scene& scene) {
    engine::GameObject* g = scene.Find("Race screen/Pit button");
    auto* rt = g ? g->GetComponent<engine::ui::RectTransform>() : nullptr;
    auto* canvas = rt ? rt->RootCanvas() : nullptr;
    if (!canvas) return;
    engine::Vec2 p = canvas->CanvasToScreen(rt->CanvasRect().Center());
    engine::platform::PublishToPage("tapX", double(p.x) / double(engine::Screen::Width()));
    engine::platform::PublishToPage("tapY", 1.0 - double(p.y) / double(engine::Screen::Height()));
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) return 64;
    engine::DebugDraw::SetEnabled(options.debug);

    engine::platform::GameHostOptions host;
    host.window.title = "Undercut - platform demo";
    host.window.width = options.width;
    host.window.height = options.height;
    host.window.visible = !options.hidden;
    if (!options.screenshot.empty()) host.loop.fixedDeltaTime = 1.0f / 60.0f;

    // The web build never returns from RunGame: what the hooks use lives for good.
    static std::unique_ptr<engine::Scene> scene;
    static demo::DemoState state;
    static long frames = 0;
    static bool ok = true;
    engine::platform::GameHooks hooks;
    hooks.start = [] {
        scene = std::make_unique<engine::Scene>();
        demo::BuildDemoScene(*scene, state);
        return scene.get();
    };
    hooks.afterDraw = [options](engine::Scene& s, engine::gl::Renderer& renderer) {
        ++frames;
        if (frames % 20 == 1) PublishPitButton(s);
        if (!options.screenshot.empty() && frames == options.frames) {
            const auto& st = renderer.Stats();
            engine::Log::Info("Frame: " + std::to_string(st.drawCalls) + " draw calls, " + std::to_string(st.triangles) +
                              " triangles, " + std::to_string(st.particles) + " particles, " +
                              std::to_string(st.cpuMilliseconds) + " ms to submit");
            ok = renderer.SaveScreenshot(options.screenshot);
        }
    };
    hooks.done = [options] { return !options.screenshot.empty() && frames >= options.frames; };
    int code = engine::platform::RunGame(host, std::move(hooks));
    scene.reset();
    return code != 0 ? code : (ok ? 0 : 1);
}
