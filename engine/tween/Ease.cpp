/*
 * Turns linear progress into eased progress for tweens. EvaluateEase settles both ends first, so
 * the formulas see just the values between them. The power curves share Power through In, Out and
 * InOut.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/StableMath.h"

namespace engine {
namespace {

float Power(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i)
        r *= t;
    return r;
}
float In(float t, int n) {
    return Power(t, n);
}
float Out(float t, int n) {
    return 1.0f - Power(1.0f - t, n);
}
// Each half runs a full curve at half height and they meet at 0.5: t 0.25 with n 2 gives 0.5 *
// 0.25 = 0.125.
float InOut(float t, int n) {
    return t < 0.5f ? 0.5f * Power(2.0f * t, n) : 1.0f - 0.5f * Power(2.0f - 2.0f * t, n);
}

} // namespace

float EvaluateEase(Ease ease, float t) {
    // The exponential formulas miss the ends (InExpo would give 2^-10, about 0.001, at 0), so both
    // ends are returned exactly here.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return In(t, 2);
    case Ease::OutQuad:
        return Out(t, 2);
    case Ease::InOutQuad:
        return InOut(t, 2);
    case Ease::InCubic:
        return In(t, 3);
    case Ease::OutCubic:
        return Out(t, 3);
    case Ease::InOutCubic:
        return InOut(t, 3);
    case Ease::InQuint:
        return In(t, 5);
    case Ease::OutQuint:
        return Out(t, 5);
    case Ease::InOutQuint:
        return InOut(t, 5);
    case Ease::InExpo:
        return stable::Pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo:
        return 1.0f - stable::Pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? 0.5f * stable::Pow(2.0f, 20.0f * t - 10.0f)
                        : 1.0f - 0.5f * stable::Pow(2.0f, 10.0f - 20.0f * t);
    case Ease::InOutSine:
        return 0.5f - 0.5f * stable::Cos(t * 3.14159265358979f);
    }
    return t;
}

} // namespace engine
