// The race simulator gives the same race at any frame time: the game steps at its fixed 1/60 s and
// the stand-in player looks before every step, so the frame time changes nothing in the report.
#include <gtest/gtest.h>

#include "game/Racing/RaceWorld.h"
#include "game/Scenes/RaceSimulation.h"

TEST(FrameRateRace, TheSimulatorGivesTheSameRaceAtAnyFrameTime) {
    Scenes::RaceSimulationOptions options;
    options.Race = racetest::RaceCopy("Saltmarsh Sprint", 2, 4);
    options.Seed = 77;
    options.MaxFrames = 1500;  // steps of 1/60 s: the qualifying lap, the grid and the start
    options.Player.Tyre = racetest::Catalog()->FindTyre("soft");
    Scenes::PlannedStop stop;
    stop.Below = 0.9f;
    options.Player.Stops.push_back(stop);
    const Scenes::RaceReport at60 = Scenes::SimulateRace(racetest::Catalog(), options);
    EXPECT_EQ(at60.Frames, 1500u);
    for (float frameTime : {1.0f / 30.0f, 0.1f, 0.125f}) {
        options.FrameTime = frameTime;
        const Scenes::RaceReport other = Scenes::SimulateRace(racetest::Catalog(), options);
        EXPECT_EQ(other.StateHash, at60.StateHash) << "frame time " << frameTime;
        EXPECT_EQ(Scenes::FormatReport(other, false), Scenes::FormatReport(at60, false))
            << "frame time " << frameTime;
    }
}
