/*
 * Draws random numbers from one process-wide stream, g_stream, behind the static Random functions.
 * Both Range overloads and Value end in NextBits, which advances that shared state, so the order
 * and number of calls decide what later callers get. Until Seed is called, the stream starts from
 * a fixed state.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

// xoshiro256** state, seeded through splitmix64.
constexpr uint64_t kInitialState[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull,
                                       1};
RandomStream g_stream;

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must be from 1 to 63, since a shift by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

} // namespace

RandomStream::RandomStream() {
    for (int i = 0; i < 4; ++i)
        state_[i] = kInitialState[i];
}

void RandomStream::Seed(uint64_t seed) {
    // SplitMix advances the local copy of seed, so the four words differ even for seed 0.
    for (uint64_t& s : state_)
        s = SplitMix(seed);
}

uint64_t RandomStream::NextBits() {
    const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

void Random::Reset() {
    g_stream = RandomStream();
}

void Random::Seed(uint64_t seed) {
    g_stream.Seed(seed);
}

uint64_t Random::NextBits() {
    return g_stream.NextBits();
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps the draw exactly uniform.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // With span 10, limit is 18446744073709551610; draws from there up are repeated, because they
    // would favour the low remainders.
    uint64_t bits = NextBits();
    while (bits >= limit)
        bits = NextBits();
    return static_cast<int32_t>(minInclusive + static_cast<int64_t>(bits % span));
}

float Random::Value() {
    // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 makes both 0 and 1 reachable.
    return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

} // namespace engine
