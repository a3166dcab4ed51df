// The strategy text of the lab and of single races: what it reads, what it refuses and why.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/sim/Strategy.h"
#include "game/Content/ContentLoader.h"

namespace {

// Loads the content on the first call and shares it with every later one, so tyres looked up in
// different places come from the same catalog.
const Content::CatalogRef& Catalog() {
    static const Content::CatalogRef catalog = Content::ContentLoader::Load();
    return catalog;
}

// A garage race of `laps` laps on the shipped content.
Properties::RaceRef Race(int laps) {
    // Works on a copy, so setting the laps leaves the shared catalog's race as it was. The garage
    // list must not be empty, since front() needs an element.
    auto race = std::make_shared<Properties::RacePropertiesSO>(*Catalog()->GarageRaces().front());
    race->LapCount = laps;
    return race;
}

}  // namespace

TEST(Strategy, ReadsCompoundsStopsAndRepairs) {
    struct Case {
        std::string text;
        std::string written;  // as StrategyText writes it back
        size_t stops;
    };
    // Compound names are read in either case and as initials, and written back in full:
    // "Hard/25%/S+repair" becomes "hard/25%/soft+repair". The lap stops all fall before lap 5, the
    // last lap of the race used here.
    const Case cases[] = {
        {"medium", "medium", 0},
        {"soft/lap2/hard", "soft/lap2/hard", 1},
        {"Hard/25%/S+repair", "hard/25%/soft+repair", 1},
        {"soft/lap1/medium/lap3/soft", "soft/lap1/medium/lap3/soft", 2},
        {"m/12.5%/h", "medium/12.5%/hard", 1},
    };
    for (const Case& k : cases) {
        // A fresh strategy for each case, so stops from one text cannot be counted for the next.
        Scenes::PlayerStrategy s;
        std::string error;
        ASSERT_TRUE(sim::ParseStrategy(k.text, *Catalog(), *Race(5), s, error)) << k.text << ": " << error;
        EXPECT_EQ(s.Stops.size(), k.stops) << k.text;
        EXPECT_EQ(sim::StrategyText(s), k.written);
    }

    Scenes::PlayerStrategy s;
    std::string error;
    ASSERT_TRUE(sim::ParseStrategy("hard/25%/soft+repair", *Catalog(), *Race(5), s, error));
    ASSERT_EQ(s.Stops.size(), 1u);
    EXPECT_EQ(s.Tyre, Catalog()->FindTyre("hard"));
    // A stop timed by tyre life has no lap: "25%" gives Below 0.25 and leaves Lap at 0.
    EXPECT_EQ(s.Stops[0].Lap, 0);
    EXPECT_FLOAT_EQ(s.Stops[0].Below, 0.25f);
    EXPECT_EQ(s.Stops[0].Tyre, Catalog()->FindTyre("soft"));
    EXPECT_TRUE(s.Stops[0].Repair);
    EXPECT_FALSE(s.RepeatLast);
}

TEST(Strategy, RefusesWhatCannotBeRaced) {
    struct Case {
        std::string text;
        std::string message;
    };
    // "soft/lap2" fails because parts after the first come in pairs, a time and then a compound.
    // Laps must rise strictly, so two stops on lap 2 are refused as well as lap 2 after lap 3.
    // Tyre life excludes both ends, 0% and 100%.
    const Case cases[] = {
        {"slick", "no compound \"slick\" (compounds: soft, medium, hard)"},
        {"soft/lap2", "a stop is a time and a compound"},
        {"soft/lap2/slick", "no compound \"slick\""},
        {"soft/lapx/hard", "\"lapx\" is not a lap"},
        {"soft/lap0/hard", "\"lap0\" is not a lap"},
        // The pit entry takes no car on its last lap: in a 5-lap race lap 5 is never a stop.
        {"soft/lap5/hard", "a stop on lap 5 is never made"},
        {"soft/lap3/hard/lap2/soft", "the stop on lap 2 comes after one on lap 3"},
        {"soft/lap2/hard/lap2/soft", "the stop on lap 2 comes after one on lap 2"},
        {"soft/0%/hard", "is not a tyre life"},
        {"soft/100%/hard", "is not a tyre life"},
        {"soft/half/hard", "is not a time for a stop"},
        {"", "no compound \"\""},
    };
    for (const Case& k : cases) {
        Scenes::PlayerStrategy s;
        std::string error;
        EXPECT_FALSE(sim::ParseStrategy(k.text, *Catalog(), *Race(5), s, error)) << k.text;
        EXPECT_NE(error.find(k.message), std::string::npos) << k.text << ": " << error;
        // The text is quoted as it was given, so the empty one appears as a pair of quotes with
        // nothing between.
        EXPECT_NE(error.find("strategy \"" + k.text + "\""), std::string::npos)
            << "the message names the strategy";
    }
}

TEST(Strategy, TheTutorialKeepsItsOwnStartingCompound) {
    const Properties::RaceRef tutorial = Catalog()->Tutorial();
    ASSERT_TRUE(tutorial);
    Scenes::PlayerStrategy s;
    std::string error;
    EXPECT_TRUE(sim::ParseStrategy(tutorial->StartTyre->Name, *Catalog(), *tutorial, s, error)) << error;
    // Picks a compound that differs from the starting one whatever the content says: "soft" if
    // that is "hard", otherwise "hard". Both are real compounds, so the refusal must come from the
    // tutorial's rule and not from an unknown name.
    const std::string other = tutorial->StartTyre->Name == "hard" ? "soft" : "hard";
    EXPECT_FALSE(sim::ParseStrategy(other, *Catalog(), *tutorial, s, error));
    EXPECT_NE(error.find("the tutorial has no grid screen"), std::string::npos) << error;
}
