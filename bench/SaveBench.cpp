// The save store: a savable change, from the set to a durable file on disk (written whole to a
// temporary file, flushed, renamed over the save). The goal is under 5 ms per change with a
// profile-sized save. Runs in a temporary directory on the temp file system unless
// UNDERCUT_BENCH_DIR names another directory (use one on the device's real storage).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/Game/Profile.h"
#include "game/Vorlo/Data/SavableProperty.h"
#include "game/Vorlo/Data/VorloDataManager.h"

namespace {

class BenchDir {
public:
    BenchDir() {
        std::filesystem::path base = std::filesystem::temp_directory_path();
        if (const char* env = std::getenv("UNDERCUT_BENCH_DIR"); env && *env) base = env;
        std::string tmpl = (base / "undercut-bench-XXXXXX").string();
        path_ = mkdtemp(tmpl.data()) ? tmpl : (base / "undercut-bench").string();
        engine::Application::SetPersistentDataPath(path_ + "/data");
        engine::Log::SetConsoleEnabled(false);
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

private:
    std::string path_;
};

}  // namespace

// One change of the player's money with the whole profile in the save (the usual case in play).
static void BM_SavableChangeToDurableFile(benchmark::State& state) {
    BenchDir dir;
    engine::Scene scene;
    Profile profile;
    for (int i = 0; i < 20; ++i)
        Vorlo::Data::VorloDataManager::Instance().SetBool("race_" + std::to_string(i) + "_unlocked", i < 3);
    int money = 0;
    for (auto _ : state) profile.Money.SetValue(++money);
    state.SetLabel("profile + 20 unlock flags");
}
BENCHMARK(BM_SavableChangeToDurableFile)->Unit(benchmark::kMillisecond);

// The same change when nothing else is in the file.
static void BM_SavableChangeSmallFile(benchmark::State& state) {
    BenchDir dir;
    engine::Scene scene;
    Vorlo::Data::SavableInt money("money", 0);
    int n = 0;
    for (auto _ : state) money.SetValue(++n);
}
BENCHMARK(BM_SavableChangeSmallFile)->Unit(benchmark::kMillisecond);

// The document rendered as text (the part of a write that is not the disk's).
static void BM_RenderSaveDocument(benchmark::State& state) {
    BenchDir dir;
    engine::Scene scene;
    Profile profile;
    auto& store = Vorlo::Data::VorloDataManager::Instance();
    for (auto _ : state) benchmark::DoNotOptimize(store.GetRawData());
}
BENCHMARK(BM_RenderSaveDocument)->Unit(benchmark::kMicrosecond);
