/*
 * Builds and blends rotations and smooths values over time, taking sine, cosine and their inverses
 * from the stable namespace instead of the standard library. EulerDegrees composes three AngleAxis
 * turns, and ToEulerDegrees reads the angles back from the rotation matrix, so the two must keep
 * the same axis order. The vector SmoothDamp runs the scalar one on each axis.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

#include "engine/core/StableMath.h"

namespace engine {

Quat AngleAxis(float radians, const Vec3& axis) {
    // A quaternion holds half the angle, because it is applied on both sides of the vector it
    // rotates.
    const float half = radians * 0.5f;
    return Quat(stable::Cos(half), axis * stable::Sin(half));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    float cosTheta = glm::dot(a, b);
    Quat z = b;
    // q and -q are the same rotation; negating b when the dot product is negative takes the
    // shorter arc.
    if (cosTheta < 0.0f) {
        z = -b;
        cosTheta = -cosTheta;
    }
    // Nearly the same rotation: a straight blend (sin of the angle would divide by almost zero).
    if (cosTheta > 1.0f - glm::epsilon<float>())
        return Quat(glm::mix(a.w, z.w, t), glm::mix(a.x, z.x, t), glm::mix(a.y, z.y, t),
                    glm::mix(a.z, z.z, t));
    const float angle = stable::Acos(cosTheta);
    return (stable::Sin((1.0f - t) * angle) * a + stable::Sin(t * angle) * z) / stable::Sin(angle);
}

Quat EulerDegrees(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = AngleAxis(r.x, kRight);
    const Quat qy = AngleAxis(r.y, kUp);
    const Quat qz = AngleAxis(r.z, kForward);
    // The rightmost factor acts first: roll, then pitch, then yaw.
    return qy * qx * qz;
}

Vec3 ToEulerDegrees(const Quat& q) {
    // Inverse of EulerDegrees (y * x * z order).
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    const float sx = -m[2][1];
    float x, y, z;
    // Within about 0.26 degrees of straight up or down, yaw and roll turn about the same axis, so
    // the other branch gives the whole turn to yaw and sets roll to 0.
    if (std::fabs(sx) < 0.99999f) {
        x = stable::Asin(glm::clamp(sx, -1.0f, 1.0f));
        y = stable::Atan2(m[2][0], m[2][2]);
        z = stable::Atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = stable::Atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    Vec3 deg = glm::degrees(Vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Brings angles into 0 to 360: -90 becomes 270, while -0.0001 becomes 359.9999 and then 0.
        if (deg[i] < 0.0f) deg[i] += 360.0f;
        if (deg[i] >= 359.9995f) deg[i] = 0.0f;
    }
    return deg;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e^-x: smoothTime 0.2 and deltaTime 0.02 give x = 0.2 and about 0.819.
    const float expo = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limits speed by pulling the target closer: from 0 to 10 with maxSpeed 2 and smoothTime 1,
    // the step aims at 2.
    change = glm::clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * expo;
    float output = target + (change + temp) * expo;
    // An output past the real target, such as 10.2 on the way from 0 to 10, snaps to it and the
    // velocity becomes 0.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
    Vec3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime, maxSpeed);
    return out;
}

} // namespace engine
