#include "engine/core/FloatMode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Kept out of the optimiser's reach so that the products are made at run time, under the mode.
volatile float g_tiny = 1e-30f;

float TinyProduct() { return g_tiny * g_tiny; }  // 1e-60: below every normal float

bool Subnormal(float f) { return std::fpclassify(f) == FP_SUBNORMAL; }

}  // namespace

TEST(FlushSubnormals, FlushesWithinTheScopeAndRestoresTheModeAfter) {
    volatile float small = 1e-20f;
    const auto subnormalProduct = [&] { return small * 1e-20f; };  // 1e-40: a subnormal
    ASSERT_TRUE(Subnormal(subnormalProduct())) << "subnormals are kept outside any scope";
    {
        engine::FlushSubnormals flush;
        if (engine::FlushSubnormals::Supported()) {
            EXPECT_EQ(subnormalProduct(), 0.0f);
            // A subnormal input reads as zero too.
            volatile float input = 1e-40f;
            EXPECT_EQ(input * 1.0f, 0.0f);
        } else {
            EXPECT_TRUE(Subnormal(subnormalProduct()));
        }
        {
            engine::FlushSubnormals nested;
        }
        if (engine::FlushSubnormals::Supported()) {
            EXPECT_EQ(subnormalProduct(), 0.0f) << "a nested scope keeps it on";
        }
    }
    EXPECT_TRUE(Subnormal(subnormalProduct())) << "the mode is put back at the end of the scope";
    EXPECT_EQ(TinyProduct(), 0.0f) << "underflow past the subnormals is zero either way";
}
