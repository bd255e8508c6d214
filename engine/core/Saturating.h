// Integer arithmetic that stops at the ends of the 32-bit range instead of overflowing, and the
// float-to-integer conversion that truncates toward zero, stopping at the ends as well (NaN gives 0).
// Counts, prices and levels go through these so that no stored value can make them wrap.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine::Saturating {

inline constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
inline constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

inline int32_t Clamp64(int64_t v) {
    return v < kMin ? kMin : v > kMax ? kMax : static_cast<int32_t>(v);
}
inline int32_t Add(int32_t a, int32_t b) {
    return Clamp64(int64_t{a} + int64_t{b});
}
inline int32_t Sub(int32_t a, int32_t b) {
    return Clamp64(int64_t{a} - int64_t{b});
}
inline int32_t Mul(int32_t a, int32_t b) {
    return Clamp64(int64_t{a} * int64_t{b});
}
// The integer part of v.
inline int32_t ToInt(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return kMax;
    if (v <= -2147483648.0f) return kMin;
    return static_cast<int32_t>(v);
}
// a + b, kept finite.
inline float AddFinite(float a, float b) {
    const float sum = a + b;
    if (std::isfinite(sum)) return sum;
    return sum > 0.0f ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
}

} // namespace engine::Saturating
