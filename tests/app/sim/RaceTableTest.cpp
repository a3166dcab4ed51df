// What the simulator's race table says: race laps without the laps driven after the finish, lapped
// finishers marked, stops with their cost, and checks that raise no false alarm for a car standing in
// its own box.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "game/Content/ContentLoader.h"
#include "game/Scenes/RaceSimulation.h"

namespace {

const Content::CatalogRef& Catalog() {
    static const Content::CatalogRef catalog = Content::ContentLoader::Load();
    return catalog;
}

Properties::RaceRef Race(const std::string& name, int laps) {
    auto race = std::make_shared<Properties::RacePropertiesSO>(*Catalog()->FindRace(name));
    race->LapCount = laps;
    return race;
}

Scenes::PlayerStrategy StopOnLap(int lap, const char* tyre) {
    Scenes::PlayerStrategy s;
    s.Stops.push_back({lap, 0.0f, Catalog()->FindTyre(tyre), false});
    return s;
}

// A whole 5-lap race in which the player stops once.
const Scenes::RaceReport& FullRace() {
    static const Scenes::RaceReport report = [] {
        Scenes::RaceSimulationOptions options;
        options.Race = Race("Saltmarsh Sprint", 5);
        options.Seed = 3;
        options.Player = StopOnLap(2, "hard");
        return Scenes::SimulateRace(Catalog(), options);
    }();
    return report;
}

// Seven laps on one tank and one set of softs: the player's car runs dry and crawls home a lap down,
// while the cars that finished before it drive on.
const Scenes::RaceReport& RaceWithALappedFinisher() {
    static const Scenes::RaceReport report = [] {
        Scenes::RaceSimulationOptions options;
        options.Race = Race("Saltmarsh Sprint", 7);
        options.Seed = 3;
        options.Player.Tyre = Catalog()->FindTyre("soft");
        return Scenes::SimulateRace(Catalog(), options);
    }();
    return report;
}

}  // namespace

TEST(RaceTable, RaceLapsEndAtTheFinishAndLappedFinishersAreMarked) {
    const Scenes::RaceReport& r = RaceWithALappedFinisher();
    ASSERT_TRUE(r.ReachedResults);
    EXPECT_TRUE(r.Problems.empty()) << r.Problems.front();
    bool drovePastItsFinish = false, lapped = false;
    for (const Scenes::CarReport& c : r.Cars) {
        EXPECT_EQ(c.LapTimes.size(), size_t(c.Laps)) << c.Driver;
        if (!c.Finished) {
            EXPECT_LT(c.Laps, 7) << c.Driver;
            continue;
        }
        EXPECT_EQ(c.Laps + c.LapsDown, 7) << c.Driver << " finished on the leader's lap or so many laps down";
        // The line is crossed once at the start: a car that crossed it more than laps + 1 times drove on.
        drovePastItsFinish = drovePastItsFinish || c.LapCounter > c.Laps + 1;
        lapped = lapped || c.LapsDown > 0;
    }
    EXPECT_TRUE(drovePastItsFinish) << "the cars ahead drive on until the player has finished";
    ASSERT_TRUE(lapped) << "the player finishes a lap down";
    const std::string text = Scenes::FormatReport(r, false);
    EXPECT_NE(text.find("+1 lap"), std::string::npos) << text;
    EXPECT_NE(text.find("LAPS: race laps completed, none counted after the finish"), std::string::npos);
    EXPECT_EQ(r.Cars.front().Laps, 7);
}

TEST(RaceTable, EveryStopSaysWhatItCost) {
    const Scenes::RaceReport& r = FullRace();
    int stops = 0;
    for (const Scenes::CarReport& c : r.Cars)
        for (const Scenes::PitStopReport& p : c.PitStops) {
            if (p.Lost < 0.0) continue;
            ++stops;
            // A stop costs its time in the pit lane and the box less the same stretch of track: on
            // this circuit between 8 and 20 seconds.
            EXPECT_GT(p.Lost, 8.0) << c.Driver;
            EXPECT_LT(p.Lost, 20.0) << c.Driver;
        }
    EXPECT_GT(stops, 3);
    const auto player =
        std::find_if(r.Cars.begin(), r.Cars.end(), [](const Scenes::CarReport& c) { return c.IsPlayer; });
    ASSERT_NE(player, r.Cars.end());
    ASSERT_EQ(player->PitStops.size(), 1u);
    EXPECT_EQ(player->PitStops[0].Lap, 2);
    EXPECT_EQ(player->PitStops[0].NewTyre, "hard");
    EXPECT_NE(Scenes::FormatReport(r, false).find("lap 2 medium -> hard, lost "), std::string::npos);
}

TEST(RaceTable, APlayerStandingInItsBoxWhenTheRunEndsIsNotOffThePitLane) {
    // Where the player's stop begins, from the whole race.
    const Scenes::RaceReport& whole = FullRace();
    const auto player = std::find_if(whole.Cars.begin(), whole.Cars.end(),
                                     [](const Scenes::CarReport& c) { return c.IsPlayer; });
    ASSERT_NE(player, whole.Cars.end());
    ASSERT_FALSE(player->PitStops.empty());
    // The same race cut short while the player stands at its box, well off the pit lane's line.
    Scenes::RaceSimulationOptions options;
    options.Race = Race("Saltmarsh Sprint", 5);
    options.Seed = 3;
    options.Player = StopOnLap(2, "hard");
    options.MaxFrames = uint64_t((whole.Green + player->PitStops[0].Time + 4.0) * 60.0);
    const Scenes::RaceReport cut = Scenes::SimulateRace(Catalog(), options);
    const auto inBox =
        std::find_if(cut.Cars.begin(), cut.Cars.end(), [](const Scenes::CarReport& c) { return c.IsPlayer; });
    ASSERT_NE(inBox, cut.Cars.end());
    ASSERT_EQ(inBox->PitStops.size(), 1u);
    EXPECT_EQ(inBox->PitStops[0].NewTyre, "(in the pit lane)");
    EXPECT_TRUE(cut.Problems.empty()) << cut.Problems.front();
}

TEST(RaceTable, ShorterRacesThanTheContentsRaiseNoAlarm) {
    for (int laps : {1, 2}) {
        Scenes::RaceSimulationOptions options;
        options.Race = Race("Saltmarsh Sprint", laps);
        options.Seed = 8;
        options.Player = StopOnLap(1, "soft");
        const Scenes::RaceReport r = Scenes::SimulateRace(Catalog(), options);
        EXPECT_TRUE(r.ReachedResults) << laps;
        EXPECT_TRUE(r.Problems.empty()) << laps << " laps: " << r.Problems.front();
    }
}
