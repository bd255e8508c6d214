/*
 * Colours pass from gamma-coded sRGB to linear light, through a 3x3 projection when a dichromacy
 * is asked for, and then either back to sRGB for display or on to CIELAB for measuring. The
 * projection and the Lab sums hold only for linear values, so Linear comes first on both paths.
 * Each matrix row sums to about 1, which keeps greys and white unchanged under every vision.
 */
#include "tests/support/ColourVision.h"

#include <algorithm>
#include <cmath>

namespace tests::ColourVision {

namespace {

using Matrix = std::array<std::array<float, 3>, 3>;

// Linear-RGB projections of full-severity dichromacy.
constexpr Matrix kProtanopia = {{{0.152286f, 1.052583f, -0.204868f},
                                 {0.114503f, 0.786281f, 0.099216f},
                                 {-0.003882f, -0.048116f, 1.051998f}}};
constexpr Matrix kDeuteranopia = {{{0.367322f, 0.860646f, -0.227968f},
                                   {0.280085f, 0.672501f, 0.047413f},
                                   {-0.011820f, 0.042940f, 0.968881f}}};
constexpr Matrix kTritanopia = {{{1.255528f, -0.076749f, -0.178779f},
                                 {-0.078411f, 0.930809f, 0.147602f},
                                 {0.004733f, 0.691367f, 0.303900f}}};

// Clamping first makes out-of-range channels count as 0 or 1. For example, 0.5 becomes about
// 0.214; ToGamma turns that back into 0.5.
float ToLinear(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float ToGamma(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

engine::Vec3 Linear(const engine::Color& c) {
    return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
}

// Negative coefficients can push a channel out of range, hence the clamp: linear red (1, 0, 0)
// under protanopia gives (0.152, 0.115, -0.004), and the last becomes 0.
engine::Vec3 Apply(const Matrix& m, const engine::Vec3& v) {
    engine::Vec3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(m[i][0] * v.x + m[i][1] * v.y + m[i][2] * v.z, 0.0f, 1.0f);
    return out;
}

// Null stands for full vision, which SeenLinear takes as no projection at all.
const Matrix* MatrixOf(Vision vision) {
    switch (vision) {
    case Vision::Protanopia:
        return &kProtanopia;
    case Vision::Deuteranopia:
        return &kDeuteranopia;
    case Vision::Tritanopia:
        return &kTritanopia;
    case Vision::Full:
        break;
    }
    return nullptr;
}

engine::Vec3 LinearToLab(const engine::Vec3& l) {
    // Dividing by the white point brings white to about 1 on each axis; its y is already 1, so
    // that line has no divisor.
    const float x = (0.4124f * l.x + 0.3576f * l.y + 0.1805f * l.z) / 0.95047f;
    const float y = 0.2126f * l.x + 0.7152f * l.y + 0.0722f * l.z;
    const float z = (0.0193f * l.x + 0.1192f * l.y + 0.9505f * l.z) / 1.08883f;
    auto f = [](float t) {
        // The straight piece meets the cube root at about 0.0089 and gives 16/116 at zero, so
        // black comes out with L = 0.
        return t > 216.0f / 24389.0f ? std::cbrt(t) : (24389.0f / 27.0f * t + 16.0f) / 116.0f;
    };
    const float fx = f(x), fy = f(y), fz = f(z);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

engine::Vec3 SeenLinear(const engine::Color& c, Vision vision) {
    const engine::Vec3 l = Linear(c);
    const Matrix* m = MatrixOf(vision);
    return m ? Apply(*m, l) : l;
}

} // namespace

const char* Name(Vision vision) {
    switch (vision) {
    case Vision::Protanopia:
        return "protanopia";
    case Vision::Deuteranopia:
        return "deuteranopia";
    case Vision::Tritanopia:
        return "tritanopia";
    case Vision::Full:
        break;
    }
    return "full colour vision";
}

engine::Color Simulate(const engine::Color& colour, Vision vision) {
    const engine::Vec3 l = SeenLinear(colour, vision);
    return {ToGamma(l.x), ToGamma(l.y), ToGamma(l.z), colour.a};
}

engine::Vec3 ToLab(const engine::Color& colour) {
    return LinearToLab(Linear(colour));
}

float Difference(const engine::Color& a, const engine::Color& b, Vision vision) {
    // Both colours go through the same vision and stay linear, with no gamma round trip; black
    // against white gives about 100.
    return glm::length(LinearToLab(SeenLinear(a, vision)) - LinearToLab(SeenLinear(b, vision)));
}

} // namespace tests::ColourVision
