// ColourVision: how far apart two colours look, to people with full colour vision and to people
// with one of the three dichromacies. Colours are simulated as a protanope, deuteranope or
// tritanope sees them (full-severity matrices on linear RGB, after Machado, Oliveira and Fernandes
// 2009), and compared by their distance in CIELAB (CIE76 delta E, D65 white: about 2.3 is just
// noticeable, 20 and more reads as clearly different at a glance). Used by the content checks of
// the themes and the interface (tests only; nothing at run time depends on it).
#pragma once

#include <array>

#include "engine/core/Math.h"

namespace tests::ColourVision {

enum class Vision { Full, Protanopia, Deuteranopia, Tritanopia };

inline constexpr std::array<Vision, 4> kVisions = {Vision::Full, Vision::Protanopia, Vision::Deuteranopia,
                                                   Vision::Tritanopia};

const char* Name(Vision vision);

// The colour (sRGB, channels 0..1; alpha ignored) as seen with the given vision, in sRGB.
engine::Color Simulate(const engine::Color& colour, Vision vision);

// CIELAB of an sRGB colour: L in 0..100, a and b about -128..127.
engine::Vec3 ToLab(const engine::Color& colour);

// CIE76 delta E between two sRGB colours as seen with the given vision.
float Difference(const engine::Color& a, const engine::Color& b, Vision vision = Vision::Full);

} // namespace tests::ColourVision
