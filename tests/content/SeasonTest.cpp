// The season as shipped: every race runs from its grid to its results and passes the simulator's
// checks, and the prizes and prices make a career (the first paid race is reached after two or three
// races, every later one is within reach of the one before, nothing is free, and four upgrade lines
// of 2900 each are paid for within a season of racing).
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "game/Content/ContentLoader.h"
#include "game/Scenes/RaceSimulation.h"

namespace {

const Content::CatalogRef& Catalog() {
    static const Content::CatalogRef catalog = Content::ContentLoader::Load();
    return catalog;
}

// The tutorial, then the garage's races in order.
std::vector<Properties::RaceRef> Season() {
    std::vector<Properties::RaceRef> races;
    if (Catalog()->Tutorial()) races.push_back(Catalog()->Tutorial());
    for (const auto& r : Catalog()->GarageRaces()) races.push_back(r);
    return races;
}

// What a mid-field finish pays: the mean of the prizes for the middle two places.
double MidField(const Properties::RacePropertiesSO& race) {
    const size_t n = size_t(race.CarCount);
    return 0.5 * double(race.PrizeTable[(n - 1) / 2] + race.PrizeTable[n / 2]);
}

class EveryRace : public ::testing::TestWithParam<int> {};

std::string RaceName(const ::testing::TestParamInfo<int>& info) {
    std::string name = Season()[size_t(info.param)]->Name;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

}  // namespace

TEST_P(EveryRace, RunsToItsResultsAndPassesTheChecks) {
    const Properties::RaceRef race = Season()[size_t(GetParam())];
    // One seed per race in every run, a different one for each race.
    Scenes::RaceSimulationOptions options;
    options.Race = race;
    options.Seed = 100 + uint64_t(GetParam());
    const Scenes::RaceReport r = Scenes::SimulateRace(Catalog(), options);
    EXPECT_TRUE(r.ReachedResults) << race->Name;
    for (const std::string& p : r.Problems) ADD_FAILURE() << race->Name << ": " << p;
    ASSERT_EQ(r.Cars.size(), size_t(race->CarCount));
    EXPECT_EQ(r.Cars.front().Laps, race->LapCount) << "the winner drove the race's laps";
    const auto player =
        std::find_if(r.Cars.begin(), r.Cars.end(), [](const Scenes::CarReport& c) { return c.IsPlayer; });
    ASSERT_NE(player, r.Cars.end());
    EXPECT_EQ(r.Reward, race->PrizeTable[size_t(player->Place - 1)]);
}

INSTANTIATE_TEST_SUITE_P(Season, EveryRace, ::testing::Range(0, int(Season().size())), RaceName);

TEST(SeasonShape, AtLeastEightRacesOverAtLeastSixCircuitsBesidesTheTutorial) {
    const auto races = Catalog()->GarageRaces();
    EXPECT_GE(races.size(), 8u);
    std::vector<std::string> tracks;
    for (const auto& r : races) tracks.push_back(r->Track);
    std::sort(tracks.begin(), tracks.end());
    tracks.erase(std::unique(tracks.begin(), tracks.end()), tracks.end());
    EXPECT_GE(tracks.size(), 6u);
    EXPECT_EQ(tracks.size(), Catalog()->Tracks().size()) << "every circuit has a race";
}

TEST(SeasonShape, PricesAndPrizesMakeACareer) {
    const auto races = Catalog()->GarageRaces();
    ASSERT_GE(races.size(), 3u);
    // The first races are open; every later one is bought, dearer than the one before it, and pays
    // more at every place.
    size_t firstPaid = 0;
    while (firstPaid < races.size() && races[firstPaid]->DefaultUnlocked) ++firstPaid;
    ASSERT_GE(firstPaid, 1u) << "something to race on a fresh save";
    ASSERT_LT(firstPaid, races.size()) << "something to buy";
    for (size_t k = firstPaid; k < races.size(); ++k) {
        EXPECT_FALSE(races[k]->DefaultUnlocked) << races[k]->Name;
        EXPECT_GT(races[k]->Cost, 0) << races[k]->Name << " is not free";
        if (k > firstPaid) {
            EXPECT_GT(races[k]->Cost, races[k - 1]->Cost) << races[k]->Name;
        }
    }
    for (size_t k = 1; k < races.size(); ++k)
        for (size_t p = 0; p < size_t(races[k]->CarCount); ++p)
            EXPECT_GE(races[k]->PrizeTable[p], races[k - 1]->PrizeTable[p])
                << races[k]->Name << " P" << p + 1;

    // The tutorial and then the best open race, finishing mid-field every time: the first paid race
    // is affordable after two or three races, not after one.
    const Properties::RaceRef tutorial = Catalog()->Tutorial();
    ASSERT_TRUE(tutorial);
    const double open = MidField(*races[firstPaid - 1]);
    const double cost = races[firstPaid]->Cost;
    EXPECT_LT(MidField(*tutorial) + open, cost) << "bought after one race: too cheap";
    EXPECT_GE(MidField(*tutorial) + 3.0 * open, cost) << "not bought after three races: too dear";

    // Each later race is bought after at most six mid-field finishes of the race before it.
    for (size_t k = firstPaid + 1; k < races.size(); ++k)
        EXPECT_LE(races[k]->Cost, 6.0 * MidField(*races[k - 1])) << races[k]->Name << " is out of reach";

    // A season: every race bought and the four upgrade lines (150 + 350 + 600 + 800 + 1000 = 2900 each)
    // paid for by racing each race in turn as it is bought: between 20 and 50 races at a steady mid-field
    double money = MidField(*tutorial), owed = 4.0 * 2900.0;
    int raced = 1;
    size_t next = firstPaid, best = firstPaid - 1;
    while (raced < 100 && (next < races.size() || owed > 0.0)) {
        money += MidField(*races[best]);
        ++raced;
        if (next < races.size() && money >= races[next]->Cost) {
            money -= races[next]->Cost;
            best = next++;
        } else if (next == races.size()) {
            const double pay = std::min(money, owed);
            money -= pay;
            owed -= pay;
        }
    }
    EXPECT_LE(raced, 50) << "the season takes " << raced << " races at mid-field";
    EXPECT_GE(raced, 20) << "the season is over in " << raced << " races";
}
