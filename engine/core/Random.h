#pragma once
// The one random source of the game. Seeded unpredictably at start; tests and the --seed option fix
// it, and a fixed seed gives the same sequence on every platform (the generator and the conversions
// to floats are our own, not the standard library's distributions).

#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    // Seeds from the operating system's entropy.
    static void InitUnpredictable();
    static uint64_t Seed();

    // Uniform in [0, 1], both ends included.
    static float Value();
    // Uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform integer in [min, max) (the maximum is excluded); min when max <= min.
    static int Range(int min, int max);
    static uint32_t NextU32();
};

}  // namespace engine
