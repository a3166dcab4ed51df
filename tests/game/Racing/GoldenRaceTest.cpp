// The golden race: a seeded race run for a fixed number of frames, its final state written out and
// hashed, and compared with the stored copy on every run, so that any change of behaviour shows.
// After an intended change, run with UNDERCUT_UPDATE_GOLDEN=1 to store the new result (and review it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/Racing/RaceWorld.h"
#include "game/SaveDirFixture.h"
#include "game/Scenes/RaceSimulation.h"

namespace {

constexpr uint64_t kSeed = 20240601;
// The qualifying lap, the grid, the lights and about half a minute of racing.
constexpr uint64_t kFrames = 3600;

TEST(GoldenRace, TheSeededRaceEndsInTheStoredState) {
    Scenes::RaceSimulationOptions options;
    options.Race = racetest::RaceCopy("Saltmarsh Sprint", 2, 4);
    options.Seed = kSeed;
    options.MaxFrames = kFrames;
    options.Player.Tyre = racetest::Catalog()->FindTyre("soft");
    const std::string text = Scenes::FormatReport(Scenes::SimulateRace(racetest::Catalog(), options), false);

    const auto path = testsupport::SourceDir() / "tests" / "golden" / "race" / "saltmarsh_golden.txt";
    if (const char* update = std::getenv("UNDERCUT_UPDATE_GOLDEN"); update && *update == '1') {
        std::filesystem::create_directories(path.parent_path());
        testsupport::WriteText(path, text);
        GTEST_SKIP() << "stored " << path;
    }
    EXPECT_EQ(text, testsupport::Golden("race/saltmarsh_golden.txt"));
}

// Nothing of one race leaks into the next: a race run twice in one process ends the same.
TEST(GoldenRace, TheSameSeedGivesTheSameRaceTwiceInOneRun) {
    Scenes::RaceSimulationOptions options;
    options.Race = racetest::RaceCopy("", 2, 3);
    options.Seed = kSeed;
    options.MaxFrames = 900;
    const Scenes::RaceReport first = Scenes::SimulateRace(racetest::Catalog(), options);
    const Scenes::RaceReport second = Scenes::SimulateRace(racetest::Catalog(), options);
    EXPECT_EQ(first.StateHash, second.StateHash);
    EXPECT_EQ(Scenes::FormatReport(first, true), Scenes::FormatReport(second, true));
    options.Seed = kSeed + 1;
    EXPECT_NE(Scenes::SimulateRace(racetest::Catalog(), options).StateHash, first.StateHash);
}

}  // namespace
