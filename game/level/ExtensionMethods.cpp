/*
 * Splits a colour into hue, saturation and value and joins them again; each colour change makes
 * that round trip and alters one component in between. Joining writes alpha 1, so the input's
 * transparency is lost. The rest is plain arithmetic on numbers and points. No state is kept, so
 * calls may come in any order.
 */
#include "game/level/ExtensionMethods.h"

#include <algorithm>
#include <cmath>

#include "engine/core/StableMath.h"

namespace Korvel {

void ExtensionMethods::ColorToHSV(const engine::Color& col, float& h, float& s, float& v) {
    const float maxC = std::max({col.r, col.g, col.b});
    const float minC = std::min({col.r, col.g, col.b});
    const float delta = maxC - minC;
    v = maxC;
    s = maxC > 0.0f ? delta / maxC : 0.0f;
    // A grey has no hue; 0 stands in and the division by delta is avoided.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float hue;
    if (maxC == col.r)
        hue = (col.g - col.b) / delta;
    else if (maxC == col.g)
        hue = 2.0f + (col.b - col.r) / delta;
    else
        hue = 4.0f + (col.r - col.g) / delta;
    hue /= 6.0f;
    // Hues just below red come out negative and wrap: (1, 0, 0.5) gives -0.5, then -0.083, then
    // 0.917.
    if (hue < 0.0f) hue += 1.0f;
    h = hue;
}

engine::Color ExtensionMethods::HSVToColor(float h, float s, float v) {
    if (s <= 0.0f) return {v, v, v, 1.0f};
    // Only the fraction of the hue counts, so 1.0 is red like 0. For h 0.5 with s and v 1, scaled
    // is 3, giving sector 3 and (0, 1, 1).
    const float scaled = (h - std::floor(h)) * 6.0f;
    const int sector = static_cast<int>(std::floor(scaled)) % 6;
    const float f = scaled - std::floor(scaled);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
    case 0:
        return {v, t, p, 1.0f};
    case 1:
        return {q, v, p, 1.0f};
    case 2:
        return {p, v, t, 1.0f};
    case 3:
        return {p, q, v, 1.0f};
    case 4:
        return {t, p, v, 1.0f};
    default:
        return {v, p, q, 1.0f};
    }
}

engine::Color ExtensionMethods::ChangeSaturationTo(const engine::Color& col, float saturation) {
    float h, s, v;
    ColorToHSV(col, h, s, v);
    return HSVToColor(h, saturation, v);
}

engine::Color ExtensionMethods::ChangeBrightnessTo(const engine::Color& col, float brightness) {
    float h, s, v;
    ColorToHSV(col, h, s, v);
    return HSVToColor(h, s, brightness);
}

// Adds percentage points: 0.5 with 20 becomes 0.7, whereas ChangeSaturationPercent turns 0.5 with
// 20 into 0.1.
engine::Color ExtensionMethods::AddToSaturation(const engine::Color& col, float changeAmount) {
    float h, s, v;
    ColorToHSV(col, h, s, v);
    return HSVToColor(h, engine::Clamp01(s + changeAmount / 100.0f), v);
}

engine::Color ExtensionMethods::ChangeSaturationPercent(const engine::Color& col, float changePercent) {
    float h, s, v;
    ColorToHSV(col, h, s, v);
    return HSVToColor(h, engine::Clamp01(s * changePercent / 100.0f), v);
}

engine::Color ExtensionMethods::ChangeSaturationToHalf(const engine::Color& col) {
    float h, s, v;
    ColorToHSV(col, h, s, v);
    return HSVToColor(h, s * 0.5f, v);
}

float ExtensionMethods::Remap(float value, float from1, float to1, float from2, float to2) {
    // Not clamped: 15 remapped from 0..10 to 100..200 gives 250. from1 and to1 must differ.
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

float ExtensionMethods::CalculateAngleCenterToTangent(const engine::Vec3& point,
                                                      const engine::Vec3& circleCenter, float circleRadius) {
    const float distance = glm::length(point - circleCenter);
    return engine::stable::Asin(circleRadius / distance) * 57.29578f;
}

engine::Vec3 ExtensionMethods::RotatePointAroundPivot(const engine::Vec3& point, const engine::Vec3& pivot,
                                                      const engine::Vec3& angles) {
    return engine::EulerDegrees(angles) * (point - pivot) + pivot;
}

engine::Vec3 ExtensionMethods::LerpByDistance(float distance, const engine::Vec3& start,
                                              const engine::Vec3& end) {
    // The distance may overshoot end; start and end must differ to give a direction.
    return start + distance * glm::normalize(end - start);
}

} // namespace Korvel
