/*
 * Checks that captures nest: a line logged inside an inner one reaches the outer one as well.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace engine;

TEST(Log, CaptureRecordsLevelsAndNests) {
    LogCapture outer;
    Log::Info("hello");
    {
        LogCapture inner;
        Log::Error("There is more than one AudioManager in the scene.");
        EXPECT_EQ(inner.Errors(), std::vector<std::string>{"There is more than one AudioManager in the scene."});
    }
    Log::Warning("careful");
    // The info, the error from the inner scope and the warning.
    EXPECT_EQ(outer.Lines().size(), 3u);
    EXPECT_EQ(outer.Count("more than one"), 1);
    EXPECT_EQ(outer.Infos(), std::vector<std::string>{"hello"});
}
