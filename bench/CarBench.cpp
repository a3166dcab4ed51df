// Racing cars: one frame of a full field — every car's driving model (look-ahead, speed, steering),
// its ray fans, its condition, the player's knock-out check, and the physics and lap tracking the
// frame runs with them. The scenario is the drive testbed's.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/Content/ContentLoader.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Car/DriveTestbed.h"
#include "game/Racing/Car/States/RacingState.h"

namespace {

const Content::CatalogRef& Catalog() {
    static const Content::CatalogRef catalog = [] {
        engine::Log::SetConsoleEnabled(false);
        return Content::ContentLoader::Load();
    }();
    return catalog;
}

// Cars spread round the track in pairs, driven for a few seconds so that they run at speed and have
// caught up with each other here and there.
std::unique_ptr<Racing::Car::DriveTestbed> Field(const std::string& track, int cars) {
    Racing::Car::DriveTestbedOptions options;
    options.Cars = cars;
    options.Seed = 3;
    options.SpreadRoundTheTrack = true;
    auto testbed = std::make_unique<Racing::Car::DriveTestbed>(*Catalog(), Catalog()->FindTrack(track), options);
    testbed->scene().StepSeconds(5.0);
    return testbed;
}

}  // namespace

// The target: one frame of 20 racing cars under 60 us.
static void BM_FrameOfRacingCars(benchmark::State& state) {
    auto testbed = Field(state.range(0) == 0 ? "ironvale" : "saltmarsh", int(state.range(1)));
    engine::Scene& scene = testbed->scene();
    for (auto _ : state) scene.Step(1.0f / 60.0f);
    state.SetLabel(state.range(0) == 0 ? "ironvale" : "saltmarsh");
    state.counters["per car"] = benchmark::Counter(double(state.iterations()) * double(state.range(1)),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfRacingCars)->Args({0, 20})->Args({1, 20})->Args({0, 10})->Unit(benchmark::kMicrosecond);

// The driving model of one car alone, without the frame around it.
static void BM_OneCarsDrivingModel(benchmark::State& state) {
    auto testbed = Field("ironvale", 20);
    Racing::Car::States::RacingState& racing = *testbed->Cars()[5]->GetRacingState();
    for (auto _ : state) {
        racing.HandleAcceleration();
        racing.IntegrateSpeed();
        racing.Move();
    }
}
BENCHMARK(BM_OneCarsDrivingModel)->Unit(benchmark::kMicrosecond);

// The racing lines of a track, made once per race.
static void BM_RacingLinesOfATrack(benchmark::State& state) {
    const auto track = Catalog()->FindTrack("ironvale")->MakeTrackSpline();
    for (auto _ : state) {
        Racing::RacingLineManager lines;
        lines.Init(*track, Racing::Car::States::RacingState::kLineQualityFactor);
        benchmark::DoNotOptimize(lines.GetRacingLine(20));
    }
}
BENCHMARK(BM_RacingLinesOfATrack)->Unit(benchmark::kMillisecond);

// The same frame with the ray fans taken off: what the cars cost without their ray casts.
static void BM_FrameOfRacingCarsWithoutRays(benchmark::State& state) {
    auto testbed = Field("ironvale", 20);
    for (auto& car : testbed->Cars()) {
        auto& racing = *car->GetRacingState();
        racing._frontRays.clear();
        racing._leftRays.clear();
        racing._rightRays.clear();
    }
    engine::Scene& scene = testbed->scene();
    for (auto _ : state) scene.Step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameOfRacingCarsWithoutRays)->Unit(benchmark::kMicrosecond);
