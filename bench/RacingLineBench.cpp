// The racing lines are made while a race is set up, on the main thread: the twenty lines of a
// 200-point track must take well under a frame (goal: under 2 ms).
#include <benchmark/benchmark.h>

#include <cmath>

#include "game/Racing/RacingLineManager.h"

namespace {

engine::Spline Circuit(int n) {
    std::vector<engine::SplinePoint> pts;
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * engine::kPi * float(i) / float(n);
        const float r = 160.0f + 45.0f * std::sin(3.0f * a) + 18.0f * std::cos(7.0f * a);
        pts.emplace_back(engine::Vec3(r * std::sin(a), 0.0f, 0.7f * r * std::cos(a)), 12.0f);
    }
    engine::Spline s(engine::SplineType::PassThrough);
    s.SetPoints(pts);
    s.SetClosed(true);
    return s;
}

void BM_TwentyLines(benchmark::State& state) {
    const engine::Spline track = Circuit(int(state.range(0)));
    for (auto _ : state) {
        Racing::RacingLineManager lines;
        lines.Init(track, 20);
        benchmark::DoNotOptimize(lines.GetRacingLine(20));
    }
}
BENCHMARK(BM_TwentyLines)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// For comparison: building one line's spline alone (the toolkit's curve, bounds and search tree at
// sample rate 10), which the twenty lines pay twenty times.
void BM_OneLineSpline(benchmark::State& state) {
    const engine::Spline track = Circuit(int(state.range(0)));
    std::vector<engine::SplinePoint> pts;
    for (const auto& p : track.Points()) pts.emplace_back(p.position);
    for (auto _ : state) {
        engine::Spline line(engine::SplineType::BSpline, Racing::RacingLineManager::kSampleRate);
        line.SetClosed(true);
        line.SetPoints(pts);
        benchmark::DoNotOptimize(line.PieceCount());
    }
}
BENCHMARK(BM_OneLineSpline)->Arg(200)->Unit(benchmark::kMicrosecond);

// What a line costs during the race: its length table is measured on the first distance query, the
// first time a car drives it (a car's racing state asks for the line's length when it takes it).
void BM_FirstLengthOfALine(benchmark::State& state) {
    const engine::Spline track = Circuit(int(state.range(0)));
    std::vector<engine::SplinePoint> pts;
    for (const auto& p : track.Points()) pts.emplace_back(p.position);
    for (auto _ : state) {
        state.PauseTiming();
        engine::Spline line(engine::SplineType::BSpline, Racing::RacingLineManager::kSampleRate);
        line.SetClosed(true);
        line.SetPoints(pts);
        state.ResumeTiming();
        benchmark::DoNotOptimize(line.Length());
    }
}
// A fixed count: the untimed building would otherwise run for as long as the timed part is short.
BENCHMARK(BM_FirstLengthOfALine)->Arg(200)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
