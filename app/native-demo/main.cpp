// native-demo: proves the platform layer end to end — a window with an OpenGL ES 3 context, the lit
// and shadowed world, the interface with text and sprites, touch or mouse input, sound output and a
// screenshot. The same program is the web build's demo page.
//
//   native-demo [--screenshot FILE] [--frames N] [--width W] [--height H] [--hidden] [--debug]
//
// With --screenshot the demo runs N frames (60 by default) on a fixed step, writes FILE and exits.
// Keys: f3 switches the debug lines on and off, f12 writes screenshot.png, escape quits.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "DemoScene.h"
#include "engine/audio/AudioBackend.h"
#include "engine/backends/audio/OpenAlAudio.h"
#include "engine/backends/gl/Renderer.h"
#include "engine/backends/platform/MainLoop.h"
#include "engine/backends/platform/PageState.h"
#include "engine/backends/platform/PersistentStorage.h"
#include "engine/backends/platform/PlatformHaptics.h"
#include "engine/backends/platform/Window.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/haptics/Haptics.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/SpriteAtlas.h"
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

class DemoApp : public engine::platform::App {
public:
    DemoApp(engine::platform::Window& window, Options options) : window_(window), options_(std::move(options)) {}

    bool Init() {
        if (!renderer_.Init()) return false;
        engine::DebugDraw::SetTarget(&renderer_);
        engine::DebugDraw::SetEnabled(options_.debug);
        return true;
    }

    void Start() override {
        engine::SpriteAtlas::Default();
        scene_ = std::make_unique<engine::Scene>();
        demo::BuildDemoScene(*scene_, state_);
    }

    void Frame(float dt) override {
        scene_->Step(dt);
        auto& in = scene_->input();
        if (in.KeyWentDown("f3")) engine::DebugDraw::Toggle();
        if (in.KeyWentDown("escape")) window_.RequestClose();
        renderer_.Render(*scene_, window_.Width(), window_.Height());
        ++frames_;
        if (frames_ % 20 == 1) PublishPitButton();
        if (in.KeyWentDown("f12")) renderer_.SaveScreenshot("screenshot.png");
        if (!options_.screenshot.empty() && frames_ == options_.frames) {
            const auto& s = renderer_.Stats();
            engine::Log::Info("Frame: " + std::to_string(s.drawCalls) + " draw calls, " + std::to_string(s.triangles) +
                              " triangles, " + std::to_string(s.particles) + " particles, " +
                              std::to_string(s.cpuMilliseconds) + " ms to submit");
            ok_ = renderer_.SaveScreenshot(options_.screenshot);
        }
    }

    bool Done() const override { return !options_.screenshot.empty() && frames_ >= options_.frames; }
    bool Ok() const { return ok_; }

private:
    // Where the pit button is, as fractions of the screen from the top left, for the page's tests.
    void PublishPitButton() {
        engine::GameObject* g = scene_->Find("Race screen/Pit button");
        auto* rt = g ? g->GetComponent<engine::ui::RectTransform>() : nullptr;
        auto* canvas = rt ? rt->RootCanvas() : nullptr;
        if (!canvas) return;
        engine::Vec2 p = canvas->CanvasToScreen(rt->CanvasRect().Center());
        engine::platform::PublishToPage("pitX", double(p.x) / double(window_.Width()));
        engine::platform::PublishToPage("pitY", 1.0 - double(p.y) / double(window_.Height()));
    }

    engine::platform::Window& window_;
    Options options_;
    engine::gl::Renderer renderer_;
    std::unique_ptr<engine::Scene> scene_;
    demo::DemoState state_;
    long frames_ = 0;
    bool ok_ = true;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) return 64;

#ifdef __EMSCRIPTEN__
    engine::platform::MountPersistentStorage("/data");
    engine::Application::SetPersistentDataPath("/data/undercut");
#endif
    engine::platform::WindowOptions wo;
    wo.title = "Undercut - platform demo";
    wo.width = options.width;
    wo.height = options.height;
    wo.visible = !options.hidden;
    auto window = engine::platform::Window::Open(wo);
    if (!window) {
        std::fprintf(stderr, "native-demo: no window (is there a display? try xvfb-run -a)\n");
        return 2;
    }
    engine::Audio::SetBackend(std::make_unique<engine::audio::OpenAlAudio>());
    engine::Haptics::SetBackend(engine::platform::MakePlatformHaptics());

    // The web build never returns from the loop, so the app lives on the heap for good there.
    auto* app = new DemoApp(*window, options);
    if (!app->Init()) {
        std::fprintf(stderr, "native-demo: the renderer cannot start\n");
        return 3;
    }
    engine::platform::LoopOptions loop;
    if (!options.screenshot.empty()) loop.fixedDeltaTime = 1.0f / 60.0f;
    engine::platform::RunMainLoop(*window, *app, loop);
    bool ok = app->Ok();
    delete app;
    engine::Audio::SetBackend(nullptr);
    engine::Haptics::SetBackend(nullptr);
    return ok ? 0 : 1;
}
