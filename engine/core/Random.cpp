/*
 * Produces all draws from one shared 256-bit state: the integer and float helpers each consume
 * NextBits, so adding or removing a draw shifts every later result of a seeded run.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

// xoshiro256** state, seeded through splitmix64.
constexpr uint64_t kInitialState[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull,
                                       1};
uint64_t g_state[4] = {kInitialState[0], kInitialState[1], kInitialState[2], kInitialState[3]};

// Advances x in place, which is how Seed gets four different words from one number.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must lie in 1 to 63, since shifting by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

} // namespace

void Random::Reset() {
    for (int i = 0; i < 4; ++i)
        g_state[i] = kInitialState[i];
}

void Random::Seed(uint64_t seed) {
    for (uint64_t& s : g_state)
        s = SplitMix(seed);
}

uint64_t Random::NextBits() {
    const uint64_t result = Rotl(g_state[1] * 5, 7) * 9;
    const uint64_t t = g_state[1] << 17;
    // Order matters here: later steps read words that earlier ones have just changed.
    g_state[2] ^= g_state[0];
    g_state[3] ^= g_state[1];
    g_state[1] ^= g_state[2];
    g_state[0] ^= g_state[3];
    g_state[2] ^= t;
    g_state[3] = Rotl(g_state[3], 45);
    return result;
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits, because the span of two int32 values can exceed int32.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps the draw exactly uniform.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // limit is a multiple of span; redrawing values from there up leaves every remainder equally
    // likely.
    uint64_t bits = NextBits();
    while (bits >= limit)
        bits = NextBits();
    return static_cast<int32_t>(minInclusive + static_cast<int64_t>(bits % span));
}

float Random::Value() {
    // Keeps the top 24 bits, which a float holds exactly; dividing by 2^24 - 1 makes 1.0
    // reachable.
    return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

} // namespace engine
