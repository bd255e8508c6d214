// ExtensionMethods: colour and vector utilities of the theme colouring: hue/saturation/value
// changes of a colour, a linear remap, and a few point helpers (tangent angle, rotation about a
// pivot, a point at a distance along a segment).
#pragma once

#include "engine/core/Math.h"

namespace Korvel {

struct ExtensionMethods {
    // The colour with its saturation replaced (HSV round trip); the result is opaque.
    static engine::Color ChangeSaturationTo(const engine::Color& col, float saturation);
    // The colour with its value (brightness) replaced; the result is opaque.
    static engine::Color ChangeBrightnessTo(const engine::Color& col, float brightness);
    // Saturation + changeAmount / 100, clamped to 0..1.
    static engine::Color AddToSaturation(const engine::Color& col, float changeAmount);
    // Saturation x changePercent / 100, clamped to 0..1.
    static engine::Color ChangeSaturationPercent(const engine::Color& col, float changePercent);
    static engine::Color ChangeSaturationToHalf(const engine::Color& col);

    static float Remap(float value, float from1, float to1, float from2, float to2);
    // Arcsine of circleRadius / distance(point, circleCenter), in degrees.
    static float CalculateAngleCenterToTangent(const engine::Vec3& point, const engine::Vec3& circleCenter,
                                               float circleRadius);
    // (point - pivot) rotated by Euler angles in degrees, plus pivot.
    static engine::Vec3 RotatePointAroundPivot(const engine::Vec3& point, const engine::Vec3& pivot,
                                               const engine::Vec3& angles);
    // start + distance along the unit vector from start towards end.
    static engine::Vec3 LerpByDistance(float distance, const engine::Vec3& start, const engine::Vec3& end);

    // Hue, saturation and value, each 0..1.
    static void ColorToHSV(const engine::Color& col, float& h, float& s, float& v);
    static engine::Color HSVToColor(float h, float s, float v);
};

} // namespace Korvel
