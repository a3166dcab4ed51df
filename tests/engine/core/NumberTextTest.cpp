/*
 * Checks the shortest text of floats and the strict reading of numbers. Writing is tested against
 * a table of known texts, then over a wide sample of bit patterns whose texts must read back as
 * the same float. The parsers are tested with values at the edges of their types and with texts
 * they must refuse, such as ones with spaces, a plus sign or trailing characters.
 */
#include "engine/core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <version>

#if defined(__cpp_lib_to_chars)
#include <charconv>
#endif

namespace {

// Copies the bytes because reading a float through a cast pointer to an integer would be undefined
// behaviour.
float FromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

struct TextCase {
    float value;
    const char* text;
};

// Saves and messages hold these texts: the same on every platform.
TEST(NumberText, ShortestTextOfKnownFloats) {
    // The shorter notation wins, and plain digits win a tie: 0.001 and 1e-03 both take five
    // characters, while 100000 takes six against five for 1e+05.
    const TextCase cases[] = {
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {1.0f, "1"},
        {-2.5f, "-2.5"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {0.001f, "0.001"},
        {0.0001f, "1e-04"},  // exponent notation is shorter
        {0.00012345f, "0.00012345"},
        {100000.0f, "1e+05"},
        {123456.0f, "123456"},
        {1234567.0f, "1234567"},
        {16777216.0f, "16777216"},
        {123456792.0f, "123456792"},  // a whole number is written with its own digits, not padded ones
        {1e10f, "1e+10"},
        {std::ldexp(1.0f, -96), "1.2621775e-29"},  // next to a power of two the nearest 8 digits miss
        {std::ldexp(1.0f, 87), "1.5474251e+26"},
        {std::ldexp(1.0f, 90), "1.2379401e+27"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(engine::ShortestText(c.value), c.text) << "for " << c.value;
    EXPECT_EQ(engine::ShortestText(std::numeric_limits<float>::quiet_NaN()), "nan");
}

// Floats spread over every exponent, both signs, and every power of two with its neighbours: each text
// reads back as its float, and where the C++ library can write floats itself, it writes the same text.
TEST(NumberText, ShortestTextReadsBackAndMatchesTheLibrary) {
    // An ASSERT leaves only this lambda, so the sweeps below go on after a failure.
    auto check = [](float f) {
        if (!std::isfinite(f)) return;
        const std::string text = engine::ShortestText(f);
        const float back = std::strtof(text.c_str(), nullptr);
        // Zero and minus zero compare equal, so the sign is checked on its own.
        ASSERT_TRUE(back == f && std::signbit(back) == std::signbit(f)) << text << " does not read back as " << f;
#if defined(__cpp_lib_to_chars)
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, f);
        // to_chars writes no terminating null; the end of the text is res.ptr.
        ASSERT_EQ(text, std::string(buf, res.ptr));
#endif
    };
    // The counter has 64 bits because a 32-bit one would wrap round and never reach the limit. The
    // odd step varies the low bits too and gives about 107,000 samples.
    for (uint64_t bits = 0; bits < (uint64_t(1) << 32); bits += 40009) check(FromBits(uint32_t(bits)));
    // From the smallest subnormal to the largest power of two a float holds.
    for (int e = -149; e <= 127; ++e) {
        for (float sign : {1.0f, -1.0f}) {
            const float p = std::ldexp(sign, e);
            check(p);
            check(std::nextafter(p, 0.0f));
            // At the top exponent 2 * p is infinite, which still serves as the direction to step
            // in.
            check(std::nextafter(p, 2.0f * p));
        }
    }
}

TEST(NumberText, WholeNumbersAreTheWholeText) {
    long long n = 5;
    EXPECT_TRUE(engine::ParseWhole("42", n));
    EXPECT_EQ(n, 42);
    EXPECT_TRUE(engine::ParseWhole("-7", n));
    EXPECT_EQ(n, -7);
    // The lowest value has no positive counterpart, so reading the digits first and negating
    // afterwards would overflow.
    EXPECT_TRUE(engine::ParseWhole("-9223372036854775808", n));
    EXPECT_EQ(n, std::numeric_limits<long long>::min());
    n = 5;
    for (const char* bad : {"", "-", "+1", " 1", "1 ", "1x", "0x10", "1.0", "--1", "9223372036854775808"}) {
        EXPECT_FALSE(engine::ParseWhole(bad, n)) << '"' << bad << '"';
        EXPECT_EQ(n, 5) << "a failed read leaves the number alone";
    }

    unsigned long long u = 0;
    EXPECT_TRUE(engine::ParseWhole("18446744073709551615", u));
    EXPECT_EQ(u, std::numeric_limits<unsigned long long>::max());
    // A minus sign is refused even before zero, whose value would fit.
    for (const char* bad : {"-1", "-0", "+1", "18446744073709551616", " 3"}) EXPECT_FALSE(engine::ParseWhole(bad, u)) << bad;
}

TEST(NumberText, NarrowTypesRejectWhatDoesNotFit) {
    int i = 0;
    EXPECT_TRUE(engine::ParseNumber("2147483647", i));
    EXPECT_EQ(i, 2147483647);
    EXPECT_FALSE(engine::ParseNumber("2147483648", i));
    EXPECT_FALSE(engine::ParseNumber("-2147483649", i));
    uint64_t seed = 0;
    // Above the signed 64-bit maximum, so it must be read as unsigned.
    EXPECT_TRUE(engine::ParseNumber("12345678901234567890", seed));
    EXPECT_EQ(seed, 12345678901234567890ull);
    uint8_t small = 0;
    EXPECT_FALSE(engine::ParseNumber("256", small));
    EXPECT_TRUE(engine::ParseNumber("255", small));
    EXPECT_EQ(small, 255);
}

TEST(NumberText, DecimalNumbers) {
    double d = 0.0;
    EXPECT_TRUE(engine::ParseDecimal("1.5", d));
    EXPECT_EQ(d, 1.5);
    EXPECT_TRUE(engine::ParseDecimal("-0.25", d));
    EXPECT_EQ(d, -0.25);
    EXPECT_TRUE(engine::ParseDecimal("1e3", d));
    EXPECT_EQ(d, 1000.0);
    EXPECT_TRUE(engine::ParseDecimal(".5", d));
    EXPECT_EQ(d, 0.5);
    EXPECT_TRUE(engine::ParseDecimal("inf", d));
    EXPECT_TRUE(std::isinf(d));
    d = 7.0;
    // Values out of range fail as well: 1e999 does not become infinity, nor 1e-999 zero.
    for (const char* bad : {"", "-", "+1", " 1", "1 ", "1.5s", "0x1p3", "-0x1p3", "1e999", "1e-999", "e5"}) {
        EXPECT_FALSE(engine::ParseDecimal(bad, d)) << '"' << bad << '"';
        EXPECT_EQ(d, 7.0);
    }

    // A float is read as a float, not as a double rounded again.
    float f = 0.0f;
    EXPECT_TRUE(engine::ParseDecimal("0.016666668", f));
    EXPECT_EQ(f, 1.0f / 60.0f);
    // Just above the midpoint between 1 and the next float. Rounded to a double first, it would
    // land on the midpoint and then go to the even neighbour, 1.
    EXPECT_TRUE(engine::ParseDecimal("1.00000005960464477539062500001", f));
    EXPECT_EQ(f, std::nextafter(1.0f, 2.0f));
    EXPECT_FALSE(engine::ParseDecimal("1e39", f));
}

}  // namespace
