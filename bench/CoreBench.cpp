// Frame loop, observable values and tweens: the costs every frame pays.
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {
class Idle : public Component {};
class Ticking : public Component {
public:
    int n = 0;

protected:
    void Update() override { ++n; }
};
}  // namespace

static void BM_FrameOf1000IdleComponents(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 1000; ++i) scene.CreateGameObject("idle").AddComponent<Idle>();
    scene.StepFrames(2);
    for (auto _ : state) scene.Step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameOf1000IdleComponents);

static void BM_FrameOf1000UpdatingComponents(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 1000; ++i) scene.CreateGameObject("tick").AddComponent<Ticking>();
    scene.StepFrames(2);
    for (auto _ : state) scene.Step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameOf1000UpdatingComponents);

// A race's scene in miniature: most components never need a per-frame call (transforms, colliders,
// renderers), a few tick, some sit on hidden objects.
static void BM_FrameOf2000ComponentsOf100Ticking(benchmark::State& state) {
    Scene scene;
    auto& hidden = scene.CreateGameObject("hidden");
    hidden.SetActive(false);
    for (int i = 0; i < 2000; ++i) {
        auto& g = scene.CreateGameObject("g", i % 7 == 0 ? &hidden : nullptr);
        if (i % 20 == 0)
            g.AddComponent<Ticking>();
        else
            g.AddComponent<Idle>();
    }
    scene.StepFrames(2);
    for (auto _ : state) scene.Step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameOf2000ComponentsOf100Ticking);

// The interface's layout pass over a canvas of 200 elements in frames in which nothing under it
// changed, and in frames in which one element is moved.
static void BM_FrameOfACanvasOf200Elements(benchmark::State& state) {
    const bool moving = state.range(0) != 0;
    Scene scene;
    auto& canvas = scene.CreateGameObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    GameObject* row = &canvas;
    std::vector<ui::RectTransform*> elements;
    for (int i = 0; i < 200; ++i) {
        if (i % 10 == 0) row = &ui::CreateUiObject(canvas, "Row").gameObject();
        auto& rt = ui::CreateUiObject(*row, "Cell");
        rt.SetAnchoredPosition(Vec2(float(i % 10) * 30.0f, 0.0f));
        elements.push_back(&rt);
    }
    scene.StepFrames(2);
    float x = 0.0f;
    for (auto _ : state) {
        if (moving) elements[57]->transform().SetLocalPosition(Vec3(x += 0.5f, 3.0f, 0.0f));
        scene.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_FrameOfACanvasOf200Elements)->Arg(0)->Arg(1);

static void BM_ReactivePropertySetWith3Subscribers(benchmark::State& state) {
    ReactiveProperty<int> p(0);
    int sink = 0;
    auto a = p.Subscribe([&](const int& v) { sink += v; });
    auto b = p.Subscribe([&](const int& v) { sink ^= v; });
    auto c = p.Subscribe([&](const int& v) { sink -= v >> 1; });
    int i = 0;
    for (auto _ : state) {
        p.SetValue(++i);
        benchmark::DoNotOptimize(sink);
    }
}
BENCHMARK(BM_ReactivePropertySetWith3Subscribers);

static void BM_1000TweensOneFrame(benchmark::State& state) {
    Scene scene;
    std::vector<GameObject*> objs;
    for (int i = 0; i < 1000; ++i) {
        auto& g = scene.CreateGameObject("t");
        // Long, looping tweens so that all 1000 stay running for the whole measurement.
        Tweens::Move(g.transform(), Vec3(float(i), 1.0f, 2.0f), 5.0f).SetLoops(-1, LoopType::Yoyo);
    }
    auto& runner = scene.System<TweenRunner>();
    Clock clock;
    clock.deltaTime = 1.0f / 60.0f;
    for (auto _ : state) runner.Run(FramePhase::Advance, clock);
    state.counters["tweens"] = double(runner.ActiveCount());
}
BENCHMARK(BM_1000TweensOneFrame);
