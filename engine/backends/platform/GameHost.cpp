#include "engine/backends/platform/GameHost.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/audio/AudioBackend.h"
#include "engine/backends/audio/OpenAlAudio.h"
#include "engine/backends/gl/Renderer.h"
#include "engine/backends/platform/PageState.h"
#include "engine/backends/platform/PersistentStorage.h"
#include "engine/backends/platform/PlatformHaptics.h"
#include "engine/core/Application.h"
#include "engine/core/FixedSteps.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/haptics/Haptics.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/EventSystem.h"

namespace engine::platform {

namespace {

class HostApp : public App {
public:
    HostApp(Window& window, const GameHostOptions& options, GameHooks hooks)
        : window_(window), options_(options), hooks_(std::move(hooks)) {}

    bool Init() {
        if (!renderer_.Init()) return false;
        DebugDraw::SetTarget(&renderer_);
        if (hooks_.rendererReady) hooks_.rendererReady(renderer_);
        return true;
    }

    void Start() override {
        // The interface's pictures are known before the first screen is built.
        SpriteAtlas::Default();
        scene_ = hooks_.start ? hooks_.start() : nullptr;
        if (!scene_) {
            Log::Error("Game: nothing to run");
            return;
        }
        FixedStepOptions steps;
        steps.maxSteps = options_.loop.maxStepsPerFrame;
        steps.speed = std::clamp(options_.loop.speed, 1, kMaxLoopSpeed);
        // A display's refresh jitters by a millisecond or two: 1.7 ms of slack keeps a 60 Hz display
        // at one step a frame.
        steps.snap = options_.loop.fixedDeltaTime > 0.0f ? 0.0 : 0.1;
        stepper_ = std::make_unique<FixedStepper>(*scene_, steps);
    }

    void Frame(float dt) override {
        if (!scene_) return;
        const auto start = std::chrono::steady_clock::now();
        const int steps = stepper_->Advance(dt);
        const auto stepped = std::chrono::steady_clock::now();
        if (hooks_.afterStep) hooks_.afterStep(*scene_);
        // A frame that ran no step has no new keys (what the last step saw went down is not new).
        const Input& in = scene_->input();
        const bool keys = steps > 0;
        if (keys && !options_.debugKey.empty() && in.KeyWentDown(options_.debugKey)) DebugDraw::Toggle();
        renderer_.Render(*scene_, window_.Width(), window_.Height());
        if (hooks_.afterDraw) hooks_.afterDraw(*scene_, renderer_);
#ifdef __EMSCRIPTEN__
        // For the page and its tests: the frames drawn, that taps reach the interface, the game time
        // (it stands still while paused or frozen) and the steps run; for the browser benchmark, the
        // milliseconds this frame's steps and its drawing took.
        using Ms = std::chrono::duration<double, std::milli>;
        FrameReport report;
        report.frames = double(++frames_);
        report.clicks = double(scene_->System<ui::EventSystem>().ClickCount());
        report.gameTime = scene_->clock().time;
        report.steps = double(scene_->clock().frameCount);
        report.paused = scene_->Paused() ? 1.0 : 0.0;
        report.stepMs = Ms(stepped - start).count();
        report.drawMs = Ms(std::chrono::steady_clock::now() - stepped).count();
        report.prepareMs = renderer_.Stats().prepareMilliseconds;
        PublishFrame(report);
#else
        (void)start;
        (void)stepped;
#endif
        if (keys && !options_.screenshotKey.empty() && in.KeyWentDown(options_.screenshotKey))
            SaveScreenshot();
    }

    bool Done() const override {
        return !scene_ || (hooks_.done && hooks_.done());
    }

private:
    // Into the screenshots folder of the game's data folder, numbered on from the pictures already
    // there, so that no run writes over another's and none lands in the working folder.
    void SaveScreenshot() {
        std::error_code ec;
        const std::filesystem::path dir =
            std::filesystem::path(Application::PersistentDataPath()) / "screenshots";
        std::filesystem::create_directories(dir, ec);
        std::filesystem::path file;
        do file = dir / ("screenshot-" + std::to_string(++shots_) + ".png");
        while (std::filesystem::exists(file, ec));
        renderer_.SaveScreenshot(file.string());
    }

    Window& window_;
    GameHostOptions options_;
    GameHooks hooks_;
    gl::Renderer renderer_;
    Scene* scene_ = nullptr;
    std::unique_ptr<FixedStepper> stepper_;
    long frames_ = 0;
    int shots_ = 0;
};

}  // namespace

int RunGame(const GameHostOptions& options, GameHooks hooks) {
#ifdef __EMSCRIPTEN__
    MountPersistentStorage(options.webDataDir);
    Application::SetPersistentDataPath(options.webDataDir + "/undercut");
#endif
    std::unique_ptr<Window> window = Window::Open(options.window);
    if (!window) {
        std::fprintf(stderr, "no window could be opened (is there a display? try xvfb-run -a)\n");
        return 2;
    }
    Audio::SetBackend(std::make_unique<audio::OpenAlAudio>());
    Haptics::SetBackend(MakePlatformHaptics());
    // On the web the loop outlives this function: the app and the window stay for good.
    auto* app = new HostApp(*window, options, std::move(hooks));
    if (!app->Init()) {
        std::fprintf(stderr, "the renderer cannot start on this OpenGL ES\n");
        return 3;
    }
#ifdef __EMSCRIPTEN__
    Window* kept = window.release();
    RunMainLoop(*kept, *app, options.loop);
    return 0;
#else
    RunMainLoop(*window, *app, options.loop);
    delete app;
    DebugDraw::SetTarget(nullptr);
    Audio::SetBackend(nullptr);
    Haptics::SetBackend(nullptr);
    return 0;
#endif
}

}  // namespace engine::platform
