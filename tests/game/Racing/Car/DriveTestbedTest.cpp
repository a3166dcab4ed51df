#include <gtest/gtest.h>

#include "game/Content/ContentLoader.h"
#include "game/Racing/Car/DriveTestbed.h"

using Racing::Car::DriveReport;
using Racing::Car::DriveTestbed;
using Racing::Car::DriveTestbedOptions;

namespace {

const Content::CatalogRef& Catalog() {
    static const Content::CatalogRef catalog = Content::ContentLoader::Load();
    return catalog;
}

DriveReport Drive(const std::string& track, int cars, double seconds, uint64_t seed) {
    DriveTestbedOptions o;
    o.Cars = cars;
    o.Seed = seed;
    DriveTestbed testbed(*Catalog(), Catalog()->FindTrack(track), o);
    testbed.Run(seconds);
    return testbed.Report();
}

// Everything the report says of the cars, bit for bit.
std::vector<float> Fingerprint(const DriveReport& r) {
    std::vector<float> f;
    for (const auto& c : r.Cars) {
        f.insert(f.end(), {c.Distance, c.LowestSpeed, c.HighestSpeed, float(c.OutsideShare), float(c.Contacts),
                           float(c.LineLaps), c.TyreLife});
    }
    return f;
}

}  // namespace

TEST(DriveTestbed, TheSameSeedDrivesTheSameRaceBitForBit) {
    const DriveReport a = Drive("ironvale", 4, 6.0, 7);
    const DriveReport b = Drive("ironvale", 4, 6.0, 7);
    const DriveReport c = Drive("ironvale", 4, 6.0, 8);
    EXPECT_EQ(Fingerprint(a), Fingerprint(b));
    EXPECT_NE(Fingerprint(a), Fingerprint(c)) << "the seed deals the grid";
    EXPECT_EQ(a.Frames, 360);
    ASSERT_EQ(a.Cars.size(), 4u);
    for (const auto& car : a.Cars) {
        EXPECT_GT(car.Distance, 50.0f) << car.Alias;
        EXPECT_FALSE(car.Alias.empty());
    }
}

// A short version of the quality bar the simulator measures over three minutes: on both tracks the
// cars stay on the road, within their speeds, and fresh tyres drive a line farther from the centre.
TEST(DriveTestbed, CarsKeepToTheRoadAndToTheirFigures) {
    for (const auto& track : Catalog()->Tracks()) {
        const DriveReport r = Drive(track->Name, 6, 12.0, 1);
        for (const auto& car : r.Cars) {
            SCOPED_TRACE(track->Name + " " + car.Alias);
            EXPECT_LE(car.OutsideShare, 0.01);
            EXPECT_GE(car.TopSpeedRoom, 0.0f);
            EXPECT_GE(car.BrakingRoom, -car.BrakingStep - 1e-4f);
            EXPECT_GT(car.MeanOffsetNewTyres, 0.5) << "fresh tyres cut the corners";
        }
    }
}
