// Test entry point: keeps the log quiet unless a test captures it, and gives every test the same
// fresh random state, so that no test depends on what the tests before it drew (CI runs them in a
// shuffled order; the seed of the order is printed so that a failing order can be run again).
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

class FreshRandom : public testing::EmptyTestEventListener {
    void OnTestIterationStart(const testing::UnitTest& unit, int) override {
        if (GTEST_FLAG_GET(shuffle))
            std::printf(
                "tests shuffled: run again in this order with --gtest_shuffle --gtest_random_seed=%d\n",
                unit.random_seed());
    }
    void OnTestStart(const testing::TestInfo&) override { engine::Random::InitState(12345); }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::Log::SetConsoleEnabled(false);
    engine::Random::InitState(12345);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshRandom);
    return RUN_ALL_TESTS();
}
