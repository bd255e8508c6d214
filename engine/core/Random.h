// The engine's one random generator. Every random draw of the game and the engine goes through it so
// that a run is reproducible from its seed (the headless runner passes one; otherwise the platform
// seeds it from the clock).
#pragma once

#include <cstdint>

namespace engine {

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
