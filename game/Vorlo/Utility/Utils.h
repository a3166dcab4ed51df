#pragma once
// Utils: small stateless helpers of the utility library.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace Vorlo::Utility {

class Utils {
public:
    // (input - inputMin) * (max - min) / (inputMax - inputMin) + min, in single precision, unclamped.
    // Equal inputMin and inputMax divide by zero (an infinite or not-a-number result).
    static float Map(float input, float inputMin, float inputMax, float min, float max);

    // The rotation `q` with its rotation about one axis limited to [min, max] degrees. The result is
    // scaled so that w is 1 and is not renormalised: normalise it before comparing angles.
    static engine::Quat ClampRotationAroundXAxis(engine::Quat q, float min, float max);
    static engine::Quat ClampRotationAroundYAxis(engine::Quat q, float min, float max);
    static engine::Quat ClampRotationAroundZAxis(engine::Quat q, float min, float max);

    // Shuffles in place (Fisher-Yates from the back). Draws from the game's one random source, so a
    // run seeded with a fixed seed shuffles the same way every time; unseeded runs differ.
    template <class List>
    static void Shuffle(List& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            int k = engine::Random::Range(0, n);
            --n;
            using std::swap;
            swap(list[size_t(k)], list[size_t(n)]);
        }
    }

    // The English ordinal suffix: "st" for 1, "nd" for 2, "rd" for 3, "th" for every other number
    // (0, negatives, 11 to 13 and 21 to 23 included). Only the suffix; callers put the number first.
    static std::string GetOrdinal(int num);

    // a + b held to the integer range: a sum past it stays at the end it passed (money and counters
    // read from a save may already stand at the end).
    static int SaturatingAdd(int a, int b);
};

}  // namespace Vorlo::Utility
