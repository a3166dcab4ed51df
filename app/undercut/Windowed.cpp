#include "app/undercut/Windowed.h"

#include <iostream>
#include <memory>

#include "app/undercut/Harness.h"
#include "engine/backends/gl/Renderer.h"
#include "engine/backends/platform/GameHost.h"
#include "engine/backends/platform/SceneCapture.h"
#include "engine/core/Log.h"
#include "game/Content/ContentLoader.h"
#include "game/Content/ContentError.h"
#include "game/Racing/Car/DriveTestbed.h"
#include "game/Scenes/GameSession.h"

namespace undercut {

namespace {

// What the main loop's hooks reach. The web build never returns from RunGame, so this lives for good.
struct Running {
    std::unique_ptr<Scenes::GameSession> session;
    std::unique_ptr<Racing::Car::DriveTestbed> testbed;
    long frames = 0;
    bool done = false;
    int status = 0;
};

Running& State() {
    static Running running;
    return running;
}

engine::Scene* StartGame(const Options& options) {
    Running& r = State();
    if (options.testbed == "drive") {
        try {
            auto catalog = Content::ContentLoader::Shared();
            Content::TrackRef track = options.track.empty() ? catalog->Tracks().front() : catalog->FindTrack(options.track);
            if (!track) {
                std::cerr << "undercut: --track: no track named \"" << options.track << "\"\n";
                r.status = 2;
                return nullptr;
            }
            Racing::Car::DriveTestbedOptions o;
            o.Cars = std::min(options.cars, Racing::Car::DriveTestbed::MaxCars(*catalog, *track));
            o.Seed = options.seed.value_or(1);
            r.testbed = std::make_unique<Racing::Car::DriveTestbed>(*catalog, track, o);
            return &r.testbed->scene();
        } catch (const Content::ContentError& e) {
            std::cerr << "undercut: " << e.what() << "\n";
            r.status = 1;
            return nullptr;
        }
    }
    Scenes::GameSessionOptions so;
    so.dataDir = options.dataDir;
    so.seed = options.seed;
    r.session = std::make_unique<Scenes::GameSession>(so);
    engine::Log::Info("undercut started: seed " + std::to_string(r.session->Seed()) + ", save file \"" +
                      r.session->SavePath() + "\"");
    return &r.session->scene();
}

}  // namespace

int RunWindowed(const Options& options) {
    static Options opts;
    opts = options;
    const long shotFrame = opts.frames ? long(*opts.frames) : 120;

    engine::platform::GameHostOptions host;
    host.window.title = opts.testbed.empty() ? "Undercut" : "Undercut - drive testbed";
    host.window.width = opts.width;
    host.window.height = opts.height;
    if (!opts.shot.empty()) host.loop.fixedDeltaTime = opts.frameTime;

    engine::platform::GameHooks hooks;
    hooks.start = [] { return StartGame(opts); };
    if (!opts.testbed.empty()) {
        // The testbed measures every frame as it steps its own scene.
        hooks.afterStep = [](engine::Scene&) {};
    }
    hooks.afterDraw = [shotFrame](engine::Scene&, engine::gl::Renderer& renderer) {
        Running& r = State();
        ++r.frames;
        if (!opts.shot.empty() && r.frames == shotFrame) {
            if (!renderer.SaveScreenshot(opts.shot)) {
                std::cerr << "undercut: --shot: cannot write \"" << opts.shot << "\"\n";
                r.status = 1;
            }
            r.done = true;
        }
    };
    hooks.done = [] { return State().done; };
    int code = engine::platform::RunGame(host, std::move(hooks));
    return State().status ? State().status : code;
}

void InstallHeadlessScreenshots() {
    Harness::SetScreenshotter([](engine::Scene& scene, const std::string& path, std::string& error) {
        return engine::platform::CaptureScene(scene, path, error);
    });
}

}  // namespace undercut
