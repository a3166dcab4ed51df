// Start to the garage shown, headless: the game session made (data path, seed, main scene with the
// save loaded and the profile made) and its first frame run. The goal is under 100 ms. A returning
// player's save is on disk, so the garage is what the first frame shows; the first launch (no save,
// nine values written, the tutorial started) is measured beside it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "game/Game/GameCore.h"
#include "game/Scenes/GameSession.h"

namespace {

std::string MakeDir() {
    std::filesystem::path base = std::filesystem::temp_directory_path();
    if (const char* env = std::getenv("UNDERCUT_BENCH_DIR"); env && *env) base = env;
    std::string tmpl = (base / "undercut-bench-XXXXXX").string();
    return mkdtemp(tmpl.data()) ? tmpl : (base / "undercut-bench").string();
}

}  // namespace

static void BM_StartToGarageShown(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const std::string dir = MakeDir();
    {
        std::ofstream save(dir + "/data:VorloDB.json");
        save << "{\n  \"level\": \"4\",\n  \"money\": \"1250\",\n  \"tutorial\": \"true\"\n}";
    }
    for (auto _ : state) {
        Scenes::GameSession session({.dataDir = dir + "/data", .seed = 1, .scene = {}});
        session.Step(1.0f / 60.0f);
        if (GameCore::Instance().CurrentRace() != nullptr) state.SkipWithError("the garage was not shown");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartToGarageShown)->Unit(benchmark::kMillisecond);

static void BM_FirstLaunchToTutorialShown(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const std::string dir = MakeDir();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(dir + "/data:VorloDB.json");
        state.ResumeTiming();
        Scenes::GameSession session({.dataDir = dir + "/data", .seed = 1, .scene = {}});
        session.Step(1.0f / 60.0f);
        if (GameCore::Instance().CurrentRace() == nullptr) state.SkipWithError("the tutorial did not start");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FirstLaunchToTutorialShown)->Unit(benchmark::kMillisecond);
