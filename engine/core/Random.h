// The engine's one random generator. Every random draw of the game and the engine goes through it so
// that a run is reproducible from its seed (the headless runner passes one; otherwise the platform
// seeds it from the clock).
#pragma once

#include <cstdint>

namespace engine {

// One xoshiro256** stream. The engine's generator is one of these; a piece that must draw without
// moving the game's stream (the telemetry client's ids and retry jitter, seeded from the platform's
// entropy) keeps a stream of its own.
class RandomStream {
public:
    RandomStream();
    explicit RandomStream(uint64_t seed) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t NextBits();
    // Uniform double in [0, 1).
    double Unit() { return static_cast<double>(NextBits() >> 11) * 0x1.0p-53; }

private:
    uint64_t state_[4];
};

class Random {
public:
    static void Seed(uint64_t seed);
    // Back to the state the process starts with (the engine scope's reset).
    static void Reset();
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    static float Value();
    static uint64_t NextBits();
};

} // namespace engine
