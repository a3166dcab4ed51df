/*
 * Draws random numbers from one process-wide generator state. A 64-bit seed is stretched into four
 * 32-bit words, a draw steps those words, and the float and integer forms are computed from a
 * single draw. A draw or seed query before any seeding seeds unpredictably first, so a repeatable
 * run has to call InitState before its first draw.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {

namespace {
// xoshiro128** with a splitmix64 seeding.
struct State {
    uint32_t s[4];
    uint64_t seed;
    bool seeded = false;
};
State g;

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

inline uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

void EnsureSeeded() {
    if (!g.seeded) Random::InitUnpredictable();
}
}  // namespace

void Random::InitState(uint64_t seed) {
    g.seed = seed;
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    g.s[0] = uint32_t(a);
    g.s[1] = uint32_t(a >> 32);
    g.s[2] = uint32_t(b);
    g.s[3] = uint32_t(b >> 32);
    // From an all-zero state the generator would return zero forever.
    if ((g.s[0] | g.s[1] | g.s[2] | g.s[3]) == 0) g.s[0] = 1;
    g.seeded = true;
}

void Random::InitUnpredictable() {
    std::random_device rd;
    InitState((uint64_t(rd()) << 32) ^ rd());
}

uint64_t Random::Seed() {
    EnsureSeeded();
    return g.seed;
}

uint32_t Random::NextU32() {
    EnsureSeeded();
    uint32_t* s = g.s;
    uint32_t result = Rotl(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float Random::Value() {
    // 24 bits over [0, 2^24] inclusive so that 1 can come out.
    uint32_t v = NextU32() % 16777217u;
    // The largest v, 16777216, gives exactly 1; a float holds all these integers exactly.
    return float(v) / 16777216.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
    // An empty range returns without a draw, so the sequence does not advance.
    if (max <= min) return min;
    uint32_t span = uint32_t(int64_t(max) - int64_t(min));
    return min + int(NextU32() % span);
}

}  // namespace engine
