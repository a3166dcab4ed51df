// Test entry point: keeps the log quiet unless a test captures it, and fixes the random seed so that
// every run is the same.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::Log::SetConsoleEnabled(false);
    engine::Random::InitState(12345);
    return RUN_ALL_TESTS();
}
