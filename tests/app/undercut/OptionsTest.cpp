/*
 * Checks how ParseOptions turns a list of arguments into an Options, or refuses it with a message.
 * Good input is compared field by field, and bad input runs through a table that pairs each
 * argument list with the text its error must hold.
 */
#include <gtest/gtest.h>

#include "app/undercut/Options.h"

using undercut::Options;
using undercut::ParseOptions;

TEST(Options, ReadsEveryOption) {
    Options o;
    std::string error;
    ASSERT_TRUE(ParseOptions({"--headless", "--data-dir", "d", "--seed", "42", "--script", "s.json",
                              "--seconds", "1.5", "--frame-time", "0.02", "--log", "l.txt"},
                             o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.scriptPath, "s.json");
    EXPECT_EQ(o.seconds, 1.5);
    // The run length was given in seconds, so the frame count stays unset; giving both is refused
    // in the table below.
    EXPECT_FALSE(o.frames);
    EXPECT_FLOAT_EQ(o.frameTime, 0.02f);
    EXPECT_EQ(o.logPath, "l.txt");
}

TEST(Options, DefaultsToASixtiethOfASecondAndNoSeed) {
    Options o;
    std::string error;
    ASSERT_TRUE(ParseOptions({}, o, error));
    EXPECT_FLOAT_EQ(o.frameTime, 1.0f / 60.0f);
    EXPECT_FALSE(o.seed);
    EXPECT_FALSE(o.headless);
}

struct BadArgs {
    std::vector<std::string> args;
    // Text the error must contain, so that a refusal for some other reason does not pass.
    const char* mentions;
};

TEST(Options, RefusesBadArgumentsNamingTheOption) {
    // These cover a missing value, wrong signs, trailing characters, a fraction where a whole
    // number is needed, values out of range and an unknown option.
    const BadArgs cases[] = {
        {{"--seed"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "12x"}, "--seed"},
        {{"--frames", "2.5"}, "--frames"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--frame-time", "0"}, "--frame-time"},
        {{"--frame-time", "2"}, "--frame-time"},
        {{"--frames", "5", "--seconds", "1"}, "--frames"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--fullscreen"}, "--fullscreen"},
    };
    for (const auto& c : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(ParseOptions(c.args, o, error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}
