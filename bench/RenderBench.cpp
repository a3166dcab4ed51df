// Rendering: the CPU time to submit one frame of a race view with a full grid of twenty cars (the
// demo circuit, its barriers, trees and stand, the race screen), and the start-up work of the text
// and sprite atlases. The frame benchmark needs a display: run it under xvfb-run -a when there is
// none. GPU time is not measured (the frame is finished outside the timed part).

#include <benchmark/benchmark.h>

#include <memory>

#include "DemoScene.h"
#include "engine/backends/gl/Renderer.h"
#include "engine/backends/platform/Window.h"
#include "engine/core/Scene.h"
#include "engine/render/Assets.h"
#include "engine/render/Font.h"
#include "engine/render/IconSet.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/RichText.h"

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
