// Rendering: the CPU time to submit one frame of a race view with a full grid of twenty cars (the
// demo circuit, its barriers, trees and stand, the race screen) and of the game's own 10-car race,
// and the start-up work of the text and sprite atlases. The frame benchmark needs a display: run it under
// xvfb-run -a when there is none. GPU time is not measured (the frame is finished outside the timed part).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "DemoScene.h"
#include "engine/backends/gl/Renderer.h"
#include "engine/backends/platform/Window.h"
#include "engine/core/Scene.h"
#include "engine/render/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/IconSet.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "game/Content/ContentLoader.h"
#include "game/Racing/RaceStartView.h"
#include "game/Scenes/RaceTemplates.h"

namespace {

using namespace engine;

struct Context {
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<gl::Renderer> renderer;
    static Context& Get() {
        static Context c = [] {
            Context x;
            platform::WindowOptions o;
            o.width = 1280;
            o.height = 720;
            o.vsync = false;
            x.window = platform::Window::Open(o);
            if (x.window) {
                x.renderer = std::make_unique<gl::Renderer>();
                if (!x.renderer->Init()) x.renderer.reset();
            }
            return x;
        }();
        return c;
    }
};

void BM_SubmitRaceFrame(benchmark::State& state) {
    Context& c = Context::Get();
    if (!c.renderer) {
        state.SkipWithError("no display or no OpenGL ES 3 (run under xvfb-run -a)");
        return;
    }
    Scene scene;
    demo::DemoState demoState;
    demo::DemoOptions options;
    options.cars = int(state.range(0));
    demo::BuildDemoScene(scene, demoState, options);
    scene.StepFrames(30);
    for (int i = 0; i < 3; ++i) c.renderer->Render(scene, c.window->Width(), c.window->Height());
    glFinish();
    for (auto _ : state) {
        c.renderer->Render(scene, c.window->Width(), c.window->Height());
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    const gl::FrameStats& s = c.renderer->Stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["instances"] = s.instances;
    // The renderer's own share of the frame, without the GL driver (which under Mesa's software
    // rasteriser also does the graphics card's work).
    state.counters["prepare_ms"] = s.prepareMilliseconds;
}
BENCHMARK(BM_SubmitRaceFrame)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game's own 10-car race (its track, cars, pit lane and race screen), under way: the grid's
// start button tapped and the field a few seconds into the race. Null when the content has none.
struct GameRace {
    Scene scene;
    bool ready = false;
    GameRace() {
        auto catalog = Content::ContentLoader::Shared();
        Properties::RaceRef race;
        for (const auto& r : catalog->Races())
            if (!r->IsTutorial && r->CarCount == 10) race = r;
        if (!race) return;
        // The screen's camera, which shows the race's live virtual camera (as the game's main scene has).
        GameObject& view = scene.CreateGameObject("Main Camera");
        view.SetTag("MainCamera");
        Camera& camera = view.AddComponent<Camera>();
        camera.fieldOfView = 40.0f;
        camera.farClip = 900.0f;
        GameObject& root = scene.Instantiate(Scenes::RaceTemplate(catalog, race));
        auto* grid = root.GetComponentInChildren<Racing::RaceStartView>(true);
        for (int i = 0; i < 60 * 120 && !(grid && grid->IsShown()); ++i) scene.Step(1.0f / 60.0f);
        if (grid && grid->_start) grid->_start->Click();
        scene.StepSeconds(8.0);  // the lights, and the field under way
        ready = true;
    }
};

// A frame of the game's own 10-car race, as the page draws it every frame: the renderer's own share
// (culling, batching, particles, the interface) is what the main thread of a phone's browser spends
// beside the graphics calls.
void BM_SubmitGameRaceFrame(benchmark::State& state) {
    Context& c = Context::Get();
    if (!c.renderer) {
        state.SkipWithError("no display or no OpenGL ES 3 (run under xvfb-run -a)");
        return;
    }
    GameRace race;
    if (!race.ready) {
        state.SkipWithError("no 10-car race in the content");
        return;
    }
    Scene& scene = race.scene;
    for (int i = 0; i < 3; ++i) c.renderer->Render(scene, c.window->Width(), c.window->Height());
    glFinish();
    double prepare = 0.0, interface = 0.0, effects = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Step(1.0f / 60.0f);
        state.ResumeTiming();
        c.renderer->Render(scene, c.window->Width(), c.window->Height());
        state.PauseTiming();
        prepare += c.renderer->Stats().prepareMilliseconds;
        interface += c.renderer->Stats().interfaceMilliseconds;
        effects += c.renderer->Stats().effectsMilliseconds;
        glFinish();
        state.ResumeTiming();
    }
    const gl::FrameStats& s = c.renderer->Stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["instances"] = s.instances;
    state.counters["ui_vertices"] = s.uiVertices;
    const double n = double(std::max<int64_t>(1, state.iterations()));
    state.counters["prepare_ms"] = prepare / n;
    state.counters["interface_ms"] = interface / n;
    state.counters["effects_ms"] = effects / n;
}
BENCHMARK(BM_SubmitGameRaceFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// One step of the game's own 10-car race (the cars, their ray casts, the race screen's updates and its
// layout), without drawing: a frame's work beside the renderer's.
void BM_StepGameRace(benchmark::State& state) {
    GameRace race;
    if (!race.ready) {
        state.SkipWithError("no 10-car race in the content");
        return;
    }
    for (auto _ : state) race.scene.Step(1.0f / 60.0f);
}
BENCHMARK(BM_StepGameRace)->Unit(benchmark::kMicrosecond);

void BM_PaintIconSet(benchmark::State& state) {
    for (auto _ : state) {
        SpriteAtlas atlas(1024);
        PaintIconSet(atlas);
        benchmark::DoNotOptimize(atlas.GetTexture()->Pixels().data());
    }
}
BENCHMARK(BM_PaintIconSet)->Unit(benchmark::kMillisecond);

void BM_BakeGlyphs(benchmark::State& state) {
    if (!Fonts::Available()) {
        state.SkipWithError("the Roboto font is not installed");
        return;
    }
    for (auto _ : state) {
        GlyphAtlas atlas(1024, 44.0f, 5);
        atlas.AddFont(Font::Load(FindAsset("fonts/Roboto-Bold.ttf")));
        atlas.PrebakeCommon();
        benchmark::DoNotOptimize(atlas.GetTexture()->Pixels().data());
    }
}
BENCHMARK(BM_BakeGlyphs)->Unit(benchmark::kMillisecond);

void BM_LayoutHudLabel(benchmark::State& state) {
    if (!Fonts::Available()) {
        state.SkipWithError("the Roboto font is not installed");
        return;
    }
    auto runs = ui::ParseRichText("12450 <sprite=0>  P2<sup>nd</sup>  LAP 3/5");
    TextStyle style;
    style.fontSize = 40.0f;
    SpriteLookup sprites = [](int, InlineSprite& out) {
        out.aspect = 1.0f;
        return true;
    };
    for (auto _ : state) {
        TextLayout l = LayoutText(runs, style, ui::Rect{0, 0, 600, 60}, Fonts::Default(), sprites);
        benchmark::DoNotOptimize(l.quads.data());
    }
}
BENCHMARK(BM_LayoutHudLabel);

}  // namespace
