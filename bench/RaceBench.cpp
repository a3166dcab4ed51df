// A whole race, headless: a 10-car, 5-lap race at 60 frames per simulated second, from the race copy's
// creation through the qualifying lap, the grid, the lights and the race to the results. Goal: under
// 0.5 s of CPU for the whole race, at least 200 times faster than real time.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "game/Content/ContentLoader.h"
#include "game/Scenes/RaceSimulation.h"

namespace {

const Content::CatalogRef& Catalog() {
    static const Content::CatalogRef catalog = Content::ContentLoader::Load();
    return catalog;
}

void WholeRace(benchmark::State& state, const char* name) {
    engine::Log::SetConsoleEnabled(false);
    Scenes::RaceSimulationOptions options;
    options.Race = Catalog()->FindRace(name);
    double simulated = 0.0;
    uint64_t frames = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        options.Seed = seed++;
        const Scenes::RaceReport report = Scenes::SimulateRace(Catalog(), options);
        if (!report.ReachedResults) state.SkipWithError("the race did not reach its results");
        simulated += report.Seconds;
        frames += report.Frames;
    }
    const double runs = double(state.iterations());
    state.counters["game_s"] = benchmark::Counter(simulated / runs);
    state.counters["frames"] = benchmark::Counter(double(frames) / runs);
    // Game seconds per second of CPU: the real-time factor.
    state.counters["x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["us_per_frame"] =
        benchmark::Counter(double(frames) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SaltmarshSprint(benchmark::State& state) { WholeRace(state, "Saltmarsh Sprint"); }
void BM_IronvaleClassic(benchmark::State& state) { WholeRace(state, "Ironvale Classic"); }

BENCHMARK(BM_SaltmarshSprint)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_IronvaleClassic)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
