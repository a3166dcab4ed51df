#include "app/undercut/Windowed.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>
#ifdef __EMSCRIPTEN__
#include <cstdlib>
#endif

#include "app/undercut/Harness.h"
#include "app/undercut/PageButtons.h"
#include "engine/backends/gl/Renderer.h"
#include "engine/backends/platform/GameHost.h"
#include "engine/backends/platform/SceneCapture.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/Content/ContentError.h"
#include "game/Content/ContentLoader.h"
#ifdef __EMSCRIPTEN__
#include "engine/backends/platform/PageState.h"
#include "engine/ui/UiAutomation.h"
#include "game/Game/GameCore.h"
#include "game/Game/TutorialView.h"
#include "game/Racing/RaceInstaller.h"
#endif
#include "game/Racing/Car/DriveTestbed.h"
#include "game/Scenes/GameSession.h"
#include "game/Vorlo/Data/FileDataSource.h"

namespace undercut {

namespace {

// What the main loop's hooks reach. The web build never returns from RunGame, so this lives for good.
struct Running {
    std::unique_ptr<Scenes::GameSession> session;
    std::unique_ptr<Racing::Car::DriveTestbed> testbed;
    long frames = 0;
    std::chrono::steady_clock::time_point published;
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
            Content::TrackRef track =
                options.track.empty() ? catalog->Tracks().front() : catalog->FindTrack(options.track);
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
    // Each save reaches the platform's lasting storage (on the web the page copies it into the
    // browser's; natively the file is on disk already).
    Vorlo::Data::FileDataSource::SetAfterChange([] { engine::Application::PersistentDataWritten(); });
    Scenes::GameSessionOptions so;
    so.dataDir = options.dataDir;
    so.seed = options.seed;
    r.session = std::make_unique<Scenes::GameSession>(so);
    engine::Log::Info("undercut started: seed " + std::to_string(r.session->Seed()) + ", save file \"" +
                      r.session->SavePath() + "\"");
    return &r.session->scene();
}

#ifdef __EMSCRIPTEN__
// What the page (and its browser test) can read of the game, in Module.undercutState: the player's
// money and level once the profile is read, and the button a player would tap next (tapX / tapY:
// its centre as fractions of the screen from the top left; tapTarget: its place in kTapTargets from
// 1, 0 when none of them shows). A target is a button's text or its object path. Every button on
// the screen is published too (PageButtons). A button under the open pause menu is covered, so then
// the next one is the menu's RESUME.
constexpr const char* kTapTargets[] = {
    "START",    "RACE",   "PIT STOP", "GarageCanvas/Races/Viewport/Row/Card 1/Face",
    "CONTINUE", "GOT IT", "RESUME"};

// The centre of a button a tap at which lands on it, as fractions of the screen from the top left;
// empty for one covered or parked off the screen.
std::optional<engine::Vec2> TapPoint(engine::Scene& scene, const engine::ui::WidgetMatch& match) {
    if (!match.widget.interactable || !match.reachable) return std::nullopt;
    const float width = float(engine::Screen::Width()), height = float(engine::Screen::Height());
    const engine::Vec2 at = engine::ui::ReferenceToScreen(scene, match.center);
    if (at.x < 0.0f || at.y < 0.0f || at.x > width || at.y > height) return std::nullopt;
    return engine::Vec2(at.x / width, 1.0f - at.y / height);
}

void PublishGame(engine::Scene& scene, const std::vector<engine::ui::WidgetMatch>& buttons) {
    PublishButtons(scene, buttons);
    if (GameCore::HasProfile()) {
        engine::platform::PublishToPage("money", double(GameCore::Profile().Money.Value()));
        engine::platform::PublishToPage("level", double(GameCore::Profile().Level.Value()));
    }
    for (size_t k = 0; k < std::size(kTapTargets); ++k) {
        for (auto it = buttons.begin(); it != buttons.end(); ++it) {
            const engine::ui::WidgetInfo& w = it->widget;
            if (w.text != kTapTargets[k] && w.path != kTapTargets[k]) continue;
            const std::optional<engine::Vec2> at = TapPoint(scene, *it);
            if (!at) continue;
            engine::platform::PublishToPage("tapX", double(at->x));
            engine::platform::PublishToPage("tapY", double(at->y));
            engine::platform::PublishToPage("tapTarget", double(k + 1));
            return;
        }
    }
    engine::platform::PublishToPage("tapTarget", 0.0);
}

// For the tutorial's browser test: the tutorial prompt on screen (TutorialView::ShownPrompt, 0 none)
// and those that have come up (promptsShown, TutorialView::PromptsShown), whether the race's results
// are up, and where the race controls a player taps are ("<NAME>": 1 while it can be tapped,
// "<NAME>.x" / "<NAME>.y" its centre as fractions of the screen from the top left).
constexpr const char* kRaceControls[] = {"PIT STOP", "MEDIUM", "NO REPAIR", "BOOST", "KNOCK-OUT", "CONTINUE"};

void PublishRace(engine::Scene& scene, const std::vector<engine::ui::WidgetMatch>& buttons) {
    const TutorialView* tutorial = TutorialView::Find();
    engine::platform::PublishToPage("prompt", tutorial ? double(tutorial->ShownPrompt()) : 0.0);
    engine::platform::PublishToPage("promptsShown", tutorial ? double(tutorial->PromptsShown()) : 0.0);
    const Racing::RaceInstaller* installer = scene.FindObjectOfType<Racing::RaceInstaller>();
    engine::platform::PublishToPage("results", installer && installer->ResultsShown() ? 1.0 : 0.0);
    for (const char* name : kRaceControls) {
        double shown = 0.0;
        for (auto it = buttons.begin(); it != buttons.end(); ++it) {
            // A control's caption comes first among its labels ("BOOST READY").
            const std::string& text = it->widget.text;
            if (text != name && text.rfind(std::string(name) + " ", 0) != 0) continue;
            const std::optional<engine::Vec2> at = TapPoint(scene, *it);
            if (!at) continue;
            engine::platform::PublishToPage((std::string(name) + ".x").c_str(), double(at->x));
            engine::platform::PublishToPage((std::string(name) + ".y").c_str(), double(at->y));
            shown = 1.0;
            break;
        }
        engine::platform::PublishToPage(name, shown);
    }
}
#endif

}  // namespace

int RunWindowed(const Options& options) {
    static Options opts;
    opts = options;
#ifdef __EMSCRIPTEN__
    // The page carries the content in its own file system.
    setenv(Content::ContentLoader::kDirectoryVariable, "/content", 0);
#endif
    const long shotFrame = opts.frames ? long(*opts.frames) : 120;

    engine::platform::GameHostOptions host;
    host.window.title = opts.testbed.empty() ? "Undercut" : "Undercut - drive testbed";
    host.window.width = opts.width;
    host.window.height = opts.height;
    if (!opts.shot.empty()) host.loop.fixedDeltaTime = opts.frameTime;
    host.loop.speed = opts.speed;

    engine::platform::GameHooks hooks;
    hooks.start = [] { return StartGame(opts); };
    if (!opts.testbed.empty()) {
        // The testbed measures every frame as it steps its own scene.
        hooks.afterStep = [](engine::Scene&) {};
    }
    hooks.afterDraw = [shotFrame]([[maybe_unused]] engine::Scene& scene, engine::gl::Renderer& renderer) {
        Running& r = State();
        ++r.frames;
        if (!opts.shot.empty() && r.frames == shotFrame) {
            if (!renderer.SaveScreenshot(opts.shot)) {
                std::cerr << "undercut: --shot: cannot write \"" << opts.shot << "\"\n";
                r.status = 1;
            }
            r.done = true;
        }
#ifdef __EMSCRIPTEN__
        // Four times a second is enough for the page's tests (it walks the whole interface); a page
        // nobody watches gets none of it.
        if (r.session && r.frames > 0 && engine::platform::PageWatched()) {
            const auto now = std::chrono::steady_clock::now();
            if (r.frames == 1 || now - r.published >= std::chrono::milliseconds(250)) {
                r.published = now;
                // One walk of the interface for all three readouts.
                const std::vector<engine::ui::WidgetMatch> buttons = engine::ui::VisibleButtons(scene);
                PublishGame(scene, buttons);
                PublishRace(scene, buttons);
            }
        }
#endif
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
