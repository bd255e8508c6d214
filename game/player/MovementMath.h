// The path movement's arithmetic, kept free of the scene so that it can be checked on its own:
// the exponential damping factor, the steering dead zone and the clamp to the band.
#pragma once

#include <cmath>

#include "engine/core/StableMath.h"

namespace Korvel::MovementMath {

// Share of the pending input consumed in a frame of dt seconds at rate per second:
// 1 - e^(-rate * dt); a negative rate consumes everything at once.
inline float DampingFactor(float rate, float dt) {
    if (rate < 0.0f) return 1.0f;
    return 1.0f - engine::stable::Exp(-rate * dt);
}

// Pending sideways input beyond this counts as steering.
inline constexpr float kSteerDeadZone = 0.05f;
// Turn of the runner's model toward the steering side, degrees about the vertical axis.
inline constexpr float kSteerTurnDegrees = 22.0f;
// Share of the way the turn moves toward its goal every processed frame.
inline constexpr float kSteerTurnRate = 0.1f;
// How close to an edge the offset counts as at the edge.
inline constexpr float kEdgeTolerance = 0.01f;

// -1 steering left, 0 straight, +1 steering right, from the pending x before consumption.
inline int SteerSide(float pendingX) {
    if (pendingX > kSteerDeadZone) return 1;
    if (pendingX < -kSteerDeadZone) return -1;
    return 0;
}

inline float ClampToBand(float x, float halfWidth) {
    return x < -halfWidth ? -halfWidth : (x > halfWidth ? halfWidth : x);
}

} // namespace Korvel::MovementMath
