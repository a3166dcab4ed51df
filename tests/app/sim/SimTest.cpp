/*
 * Checks the simulator's command line and its drive run inside the test process. An argument list
 * goes through Parse, which keeps the verdict, the options and the message together. Drive takes
 * the same path, then hands the parsed options to sim::RunDrive and collects both output streams
 * as text. The option tests stop at parsing, while the drive tests need arguments that parse and
 * judge the exit code and the printed text. The helpers keep no state between calls.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/sim/Drive.h"
#include "app/sim/SimOptions.h"

namespace {

// The flag has no initial value, so a Parsed is only readable once Parse has assigned it.
struct Parsed {
    bool ok;
    sim::SimOptions options;
    std::string error;
};

Parsed Parse(std::vector<std::string> args) {
    Parsed p;
    p.ok = sim::ParseOptions(args, p.options, p.error);
    return p;
}

struct SimRun {
    int code;
    std::string out, err;
};

// A parse failure is recorded without ending the call: a fatal assertion cannot be used in a
// function that returns a value. The drive then still runs on whatever the options hold.
SimRun Drive(std::vector<std::string> args) {
    Parsed p = Parse(std::move(args));
    EXPECT_TRUE(p.ok) << p.error;
    std::ostringstream out, err;
    const int code = sim::RunDrive(p.options, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace

TEST(SimOptions, ReadsTheDriveCommand) {
    Parsed p = Parse({"--drive", "--track", "ironvale", "--cars", "4", "--seconds", "12.5", "--seed", "99"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_TRUE(p.options.drive);
    EXPECT_EQ(p.options.track, "ironvale");
    EXPECT_EQ(p.options.cars, 4);
    EXPECT_DOUBLE_EQ(p.options.seconds, 12.5);
    EXPECT_EQ(p.options.seed, 99u);

    Parsed defaults = Parse({"--drive", "--track", "saltmarsh"});
    ASSERT_TRUE(defaults.ok);
    EXPECT_EQ(defaults.options.cars, 10);
    EXPECT_DOUBLE_EQ(defaults.options.seconds, 180.0);
    // Help counts as something to do, so it parses without --drive, while an empty list is refused
    // below.
    EXPECT_TRUE(Parse({"--help"}).ok);
}

TEST(SimOptions, RefusesBadInputWithAMessageNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // "4x" starts with a valid number, so it catches a reader that stops at the first bad
    // character. "nan" compares false with every bound, so a plain "less than" check would let it
    // through.
    const Case cases[] = {
        {{}, "nothing to do"},
        {{"--drive"}, "--drive needs --track"},
        {{"--drive", "--track"}, "--track needs a value"},
        {{"--drive", "--track", "ironvale", "--cars", "0"}, "--cars must be"},
        {{"--drive", "--track", "ironvale", "--cars", "4x"}, "--cars must be"},
        {{"--drive", "--track", "ironvale", "--seconds", "-1"}, "--seconds must be"},
        {{"--drive", "--track", "ironvale", "--seconds", "nan"}, "--seconds must be"},
        {{"--drive", "--track", "ironvale", "--seed", "-3"}, "--seed must be"},
        {{"--drive", "--track", "ironvale", "--frame-time", "0"}, "--frame-time must be"},
        {{"--drive", "--track", "ironvale", "--banana"}, "unknown option \"--banana\""},
    };
    for (const Case& k : cases) {
        Parsed p = Parse(k.args);
        EXPECT_FALSE(p.ok);
        EXPECT_NE(p.error.find(k.message), std::string::npos) << p.error;
    }
}

TEST(SimDrive, AnUnknownTrackOrTooManyCarsIsRefused) {
    // The parser accepts any track name; the refusal comes from the run, as exit code 2.
    SimRun unknown = Drive({"--drive", "--track", "nowhere"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.err.find("no track \"nowhere\""), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find("ironvale"), std::string::npos) << "the message lists the tracks";
    SimRun crowded = Drive({"--drive", "--track", "ironvale", "--cars", "99"});
    EXPECT_EQ(crowded.code, 2);
    EXPECT_NE(crowded.err.find("at most"), std::string::npos) << crowded.err;
    // The refusal must come before any of the report is printed.
    EXPECT_TRUE(crowded.out.empty());
}

TEST(SimDrive, PrintsEveryCarAndTheSameReportForTheSameSeed) {
    // Four seconds make the 240 frames expected below, so the drive runs at 60 frames a second.
    const std::vector<std::string> args = {"--drive", "--track", "saltmarsh", "--cars", "3", "--seconds", "4", "--seed", "5"};
    SimRun a = Drive(args);
    SimRun b = Drive(args);
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_NE(a.out.find("drive: track saltmarsh, 3 cars, 4.0 s (240 frames), seed 5"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("racing lines: "), std::string::npos);
    EXPECT_NE(a.out.find("most time outside the track"), std::string::npos);
    // One header, three cars and the summary lines.
    int lines = 0;
    for (char c : a.out) lines += c == '\n';
    EXPECT_GE(lines, 2 + 1 + 3 + 3);
    // The report is the same but for the wall-clock time of the racing lines.
    auto strip = [](std::string s) {
        // Cuts from the label up to the line break, which stays. The label must be present,
        // because erase throws when find returns npos.
        const size_t at = s.find("racing lines: ");
        return s.erase(at, s.find('\n', at) - at);
    };
    EXPECT_EQ(strip(a.out), strip(b.out));
}
