// The strategy lab: its sums, its table on a fixed seed set (a golden table, the same whatever the
// number of jobs), its picture and its command line.
// After an intended change of the table, run with UNDERCUT_UPDATE_GOLDEN=1 to store the new one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/Lab.h"
#include "app/sim/SimOptions.h"
#include "game/SaveDirFixture.h"

namespace {

// Every record counts as finished, even with the default race time of 0; fields not set here, such
// as problems and stop samples, start at zero.
sim::LabRecord Record(int place, int stops = 0, int reward = 0, double raceTime = 0.0) {
    sim::LabRecord r{};
    r.place = place;
    r.finished = 1;
    r.stops = stops;
    r.reward = reward;
    r.raceTime = raceTime;
    return r;
}

struct LabRun {
    int code;
    std::string out, err;
};

// Runs the lab in-process from command-line words. A parse failure is only an EXPECT, because
// ASSERT cannot be used in a function that returns a value, so RunLab is still called after one.
LabRun Lab(const std::vector<std::string>& args) {
    sim::SimOptions options;
    std::string error;
    EXPECT_TRUE(sim::ParseOptions(args, options, error)) << error;
    std::ostringstream out, err;
    const int code = sim::RunLab(options, out, err);
    return {code, out.str(), err.str()};
}

// Two short races of two strategies on the first garage race, shortened to 2 laps.
std::vector<std::string> SmallLab(const std::string& jobs, bool json = false) {
    // Two strategies on two seeds make four races. The stop on lap 1 fits into the 2 laps, and the
    // number of jobs is left to the caller so that tests can vary it.
    std::vector<std::string> args = {"--race", "Saltmarsh Sprint", "--laps",  "2", "--compare",
                                     "medium", "soft/lap1/hard",   "--seeds", "2", "--seed",
                                     "11",     "--jobs",           jobs};
    if (json) args.push_back("--json");
    return args;
}

const LabRun& SmallLabOnOneJob() {
    // The races run once per process, on the first call; the three tests that read this result
    // must leave it unchanged, hence the const.
    static const LabRun run = Lab(SmallLab("1"));
    return run;
}

}  // namespace

TEST(LabSums, MeanPlaceIntervalRatesAndThePairedDifferenceFromTheBest) {
    // Strategy A (records 0, 2, 4, 6) places 1, 2, 3, 4; strategy B places 2, 3, 4, 5 on the same seeds.
    std::vector<sim::LabRecord> records = {
        Record(1, 1, 600, 250.0), Record(2, 0, 420), Record(2, 1, 420, 260.0), Record(3, 0, 300),
        Record(3, 1, 300, 270.0), Record(4, 0, 220), Record(4, 1, 220, 280.0), Record(5, 0, 160)};
    // Only the first record of each strategy gets stop samples and a lap median; the other six
    // keep zeros, which must not pull the averages down.
    records[0].stopSamples = 3;
    records[0].stopLossSum = 39.0;
    records[0].cleanLapMedian = 50.0;
    records[1].stopSamples = 1;
    records[1].stopLossSum = 13.0;
    records[1].cleanLapMedian = 52.0;
    // Records alternate A, B within each seed, so 8 records of 2 strategies are 4 seeds. The 10 is
    // the length of each places histogram below.
    const sim::LabTable t = sim::Summarise({"A", "B"}, records, 10);
    ASSERT_EQ(t.Strategies.size(), 2u);
    const sim::StrategyStats& a = t.Strategies[0];
    const sim::StrategyStats& b = t.Strategies[1];
    EXPECT_EQ(t.Seeds, 4);
    EXPECT_DOUBLE_EQ(a.MeanPlace, 2.5);
    // Standard deviation 1.291 over 4 races, Student's t for 3 degrees of freedom is 3.182.
    EXPECT_NEAR(a.MeanPlaceCi, 3.182 * 1.2910 / 2.0, 1e-3);
    EXPECT_TRUE(a.Best);
    EXPECT_FALSE(b.Best);
    // The means are 3.5 and 2.5. The interval is taken over the per-seed differences 1, 1, 1, 1,
    // which have no spread, so it is 0 although each strategy's own places vary widely.
    EXPECT_DOUBLE_EQ(b.VsBest, 1.0);
    EXPECT_DOUBLE_EQ(b.VsBestCi, 0.0) << "B is one place behind A on every seed";
    // A wins one race of four and is in the top three in three of them; B's places 2 and 3 give it
    // two of four.
    EXPECT_DOUBLE_EQ(a.WinRate, 0.25);
    EXPECT_DOUBLE_EQ(a.PodiumRate, 0.75);
    EXPECT_DOUBLE_EQ(b.PodiumRate, 0.5);
    EXPECT_DOUBLE_EQ(a.MeanRaceTime, 265.0);
    EXPECT_DOUBLE_EQ(b.MeanRaceTime, 0.0) << "no finish time to average";
    EXPECT_DOUBLE_EQ(a.MeanStops, 1.0);
    // (600 + 420 + 300 + 220) / 4 = 385.
    EXPECT_DOUBLE_EQ(a.MeanPrize, 385.0);
    EXPECT_EQ(a.Places, (std::vector<int>{1, 1, 1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(b.Places, (std::vector<int>{0, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
    // Pooled over both strategies: (39 + 13) / (3 + 1) = 13.
    EXPECT_DOUBLE_EQ(t.StopCost, 13.0);
    EXPECT_EQ(t.StopSamples, 4);
    // The mean of 50 and 52; counting the six zero medians as well would give 12.75.
    EXPECT_DOUBLE_EQ(t.Lap, 51.0);
}

TEST(LabSums, RacesThatFailedTheirChecksAreCountedAndNamed) {
    std::vector<sim::LabRecord> records = {Record(1), Record(2)};
    records[1].problems = 2;
    std::strcpy(records[1].problem, "Dario Fenwick ends off the track");
    const sim::LabTable t = sim::Summarise({"A"}, records, 10);
    // Counts races, not failed checks: the one bad record has 2 problems and still adds 1.
    EXPECT_EQ(t.RacesWithProblems, 1);
    ASSERT_EQ(t.Problems.size(), 1u);
    EXPECT_EQ(t.Problems[0], "Dario Fenwick ends off the track");
    EXPECT_NE(sim::FormatLabTable(t, false).find("1 race(s) failed their checks"), std::string::npos);
}

TEST(Lab, TheTableOnAFixedSeedSetIsTheStoredOne) {
    const LabRun& run = SmallLabOnOneJob();
    // Stops the test on a failed run, so that its output can never be stored as the golden table.
    ASSERT_EQ(run.code, 0) << run.err << run.out;
    const auto path = testsupport::SourceDir() / "tests" / "golden" / "lab" / "saltmarsh_2_laps.txt";
    // Only a value beginning with 1 stores the table; an empty value or 0 leaves the comparison
    // on.
    if (const char* update = std::getenv("UNDERCUT_UPDATE_GOLDEN"); update && *update == '1') {
        std::filesystem::create_directories(path.parent_path());
        testsupport::WriteText(path, run.out);
        // Skipping also leaves the test, so an updating run is reported as skipped instead of
        // comparing the table with itself.
        GTEST_SKIP() << "stored " << path;
    }
    EXPECT_EQ(run.out, testsupport::Golden("lab/saltmarsh_2_laps.txt"));
}

TEST(Lab, TheSameSeedsGiveTheSameTableWhateverTheNumberOfJobs) {
    const LabRun& one = SmallLabOnOneJob();
    // Eight jobs for four races, so there are more jobs than work to share out.
    const LabRun eight = Lab(SmallLab("8"));
    ASSERT_EQ(eight.code, 0) << eight.err;
    EXPECT_EQ(eight.out, one.out);
    // Timing and progress go to the error stream, which leaves the table free of anything that
    // changes between runs and lets it be compared whole.
    EXPECT_NE(eight.err.find("lab: 4 races in"), std::string::npos) << eight.err;
    EXPECT_NE(eight.err.find("4/4 races"), std::string::npos) << "the progress line reaches the end";
}

TEST(Lab, TheTableSaysWhatItsFiguresAreAndDrawsThemOnRequest) {
    const LabRun& run = SmallLabOnOneJob();
    for (const char* part :
         {"mean place (95%)", "vs best", "win", "podium", "race time", "stops", "prize", "undercuts",
          "places, share of the races", "P10", "a stop costs", "every race passed its checks"})
        EXPECT_NE(run.out.find(part), std::string::npos) << part;

    testsupport::TempDir tmp;
    // The picture is written inside the temporary directory, whose object stays in scope until the
    // file has been read back.
    const std::string svg = (tmp.path() / "places.svg").string();
    std::vector<std::string> args = SmallLab("2", true);
    args.insert(args.end(), {"--plot", svg});
    const LabRun json = Lab(args);
    ASSERT_EQ(json.code, 0) << json.err;
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // output begins; the picture's opening is checked the same way.
    EXPECT_EQ(json.out.rfind("{\"race\":\"Saltmarsh Sprint\"", 0), 0u) << json.out;
    EXPECT_NE(json.out.find("\"strategy\":\"soft/lap1/hard\""), std::string::npos);
    EXPECT_NE(json.out.find("\"places\":["), std::string::npos);
    const std::string picture = testsupport::ReadText(svg);
    EXPECT_EQ(picture.rfind("<svg", 0), 0u);
    EXPECT_NE(picture.find(">medium<"), std::string::npos);
    EXPECT_NE(picture.find(">soft/lap1/hard<"), std::string::npos);
}

TEST(LabOptions, RefusesWhatItCannotRun) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each message is a fragment that must occur somewhere in the error text, so the rest of the
    // wording may change freely.
    const Case cases[] = {
        {{"--compare", "medium"}, "--compare goes with --race"},
        {{"--race", "1", "--compare"}, "--compare needs at least one strategy"},
        {{"--race", "1", "--jobs", "4"}, "--jobs and --plot go with --compare"},
        {{"--race", "1", "--compare", "medium", "--jobs", "0"}, "--jobs must be"},
        {{"--race", "1", "--compare", "medium", "--player-tyre", "soft"},
         "--compare gives the player's strategies"},
        {{"--race", "1", "--strategy", "medium", "--player-pit-below", "0.3"},
         "--strategy is the whole strategy"},
    };
    for (const Case& k : cases) {
        // Made afresh for each case, so neither an option nor an error text carries over from the
        // case before.
        sim::SimOptions options;
        std::string error;
        EXPECT_FALSE(sim::ParseOptions(k.args, options, error));
        EXPECT_NE(error.find(k.message), std::string::npos) << error;
    }
    sim::SimOptions options;
    std::string error;
    // One --compare takes several strategies, kept in the order given. With no --seeds here, the
    // count checked below comes from the default.
    ASSERT_TRUE(sim::ParseOptions({"--race", "2", "--compare", "medium", "hard/30%/soft"}, options, error))
        << error;
    EXPECT_EQ(options.compare, (std::vector<std::string>{"medium", "hard/30%/soft"}));
    EXPECT_EQ(options.seeds, 100) << "the lab's default";

    // These options do parse, as Lab itself expects; it is RunLab that turns down the stop on lap
    // 9, with code 2 and nothing written to the output.
    const LabRun bad = Lab({"--race", "1", "--compare", "medium", "soft/lap9/hard"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("a stop on lap 9 is never made"), std::string::npos) << bad.err;
    EXPECT_TRUE(bad.out.empty());
}
