/*
 * Turns a motion and a time into joint angles, and joint angles into positions. Pose starts from
 * an all-zero pose and fills in what the motion needs, often layering an arm helper over the
 * shared running legs. Blend mixes two such poses angle by angle, and Solve walks outward from the
 * pelvis to the head, hands and feet. Nothing is kept between calls, so equal inputs follow the
 * same path.
 */
#include "engine/anim/StickFigure.h"

#include <cmath>

#include "engine/core/StableMath.h"

namespace engine {
namespace {

constexpr float kTau = 6.28318530718f;
constexpr float kRunCycleSeconds = 0.66f;

// Eases from 0 to 1 with no slope at either end: 0.25 gives about 0.156 and 0.5 gives 0.5. The
// clamp lets callers chain phases, since a phase that has not begun yields 0 and a finished one
// stays at 1.
float Smooth(float t) {
    t = Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

// Legs and arm swing of the run cycle at `seconds`.
void RunLegs(StickPose& p, float seconds, bool swingArms) {
    const float phase = seconds / kRunCycleSeconds * kTau;
    const float s = stable::Sin(phase);
    // The legs swing in opposition: a quarter cycle in, at 0.165 s, s is 1, with the right hip at
    // 40 and the left at -40.
    p.hipPitch[0] = 40.0f * s;
    p.hipPitch[1] = -40.0f * s;
    // Each knee flexes from 15 up to 70 during one half of the cycle and stays at 15 in the other.
    // At that same quarter cycle the right knee is at 15 while the trailing left one is at about
    // 60.
    p.knee[0] = 15.0f + 55.0f * std::fmax(0.0f, -stable::Sin(phase + 0.6f));
    p.knee[1] = 15.0f + 55.0f * std::fmax(0.0f, stable::Sin(phase + 0.6f));
    // The pelvis is highest as the legs pass each other and 0.04 lower at full stride, twice per
    // cycle.
    p.rootOffset.y = -0.04f + 0.04f * std::fabs(stable::Cos(phase));
    p.spine = 12.0f;
    if (swingArms) {
        for (int side = 0; side < 2; ++side) {
            // Each arm swings against the leg on its own side.
            p.shoulderPitch[side] = (side == 0 ? -35.0f : 35.0f) * s;
            p.shoulderRoll[side] = 10.0f;
            p.elbow[side] = 80.0f;
        }
    }
}

void ArmRaised(StickPose& p, int side) {
    p.shoulderPitch[side] = 75.0f;
    p.shoulderRoll[side] = 15.0f;
    p.elbow[side] = 25.0f;
}

// Arm drawn back, then swung forward and out (the throw).
void ArmThrow(StickPose& p, int side, float t) {
    const float windUp = Smooth(t / 0.3f);
    const float release = Smooth((t - 0.3f) / 0.4f);
    // Pitch goes from 75 to -40 at t = 0.3, then to 105 at t = 0.7 and holds. The start equals the
    // ArmRaised pose, so a throw from a held blade begins without a jump of the arm.
    p.shoulderPitch[side] = 75.0f - 115.0f * windUp + 145.0f * release;
    p.shoulderRoll[side] = 15.0f;
    p.elbow[side] = 25.0f + 70.0f * windUp * (1.0f - release);
}

// Arm reaching forward, then hauling back with the elbow bending (the pull).
void ArmPull(StickPose& p, int side, float t) {
    // Haul runs 0, 1, 0 over a cycle, taking the pitch from 80 to 20 and back, so a repeating pull
    // joins up at the wrap.
    const float haul = 0.5f - 0.5f * stable::Cos(t * kTau);
    p.shoulderPitch[side] = 80.0f - 60.0f * haul;
    p.shoulderRoll[side] = 10.0f;
    p.elbow[side] = 10.0f + 90.0f * haul;
}

} // namespace

// Angles are mixed as plain numbers, without wrapping to the shorter way round: halfway between
// 170 and -40 is 65. A weight of 0 gives a, 1 gives b.
StickPose StickPose::Blend(const StickPose& a, const StickPose& b, float w) {
    w = Clamp01(w);
    StickPose r;
    r.rootOffset = glm::mix(a.rootOffset, b.rootOffset, w);
    r.bodyPitch = Lerp(a.bodyPitch, b.bodyPitch, w);
    r.spine = Lerp(a.spine, b.spine, w);
    r.head = Lerp(a.head, b.head, w);
    for (int s = 0; s < 2; ++s) {
        r.shoulderPitch[s] = Lerp(a.shoulderPitch[s], b.shoulderPitch[s], w);
        r.shoulderRoll[s] = Lerp(a.shoulderRoll[s], b.shoulderRoll[s], w);
        r.elbow[s] = Lerp(a.elbow[s], b.elbow[s], w);
        r.hipPitch[s] = Lerp(a.hipPitch[s], b.hipPitch[s], w);
        r.knee[s] = Lerp(a.knee[s], b.knee[s], w);
    }
    return r;
}

StickPose StickFigure::Pose(StickMotion motion, float normalizedTime, float seconds) {
    StickPose p;
    const float t = Clamp01(normalizedTime);
    // Motions that end use t, which holds at 1; repeating ones use cycle, which wraps. A
    // normalized time of 2.25 gives t = 1 and cycle = 0.25.
    const float cycle = normalizedTime - std::floor(normalizedTime);
    switch (motion) {
    case StickMotion::Idle: {
        const float breath = stable::Sin(cycle * kTau);
        p.spine = 2.0f + 1.5f * breath;
        p.head = 1.0f * breath;
        for (int s = 0; s < 2; ++s) {
            p.shoulderRoll[s] = 8.0f + 2.0f * breath;
            p.elbow[s] = 10.0f;
            p.knee[s] = 4.0f;
        }
        break;
    }
    case StickMotion::Run:
        // The legs follow seconds, so their pace does not depend on the length of the state.
        RunLegs(p, seconds, true);
        break;
    case StickMotion::Death: {
        // Knocked backwards onto the ground, arms thrown out.
        const float fall = Smooth(t / 0.8f);
        // The fall is complete at t = 0.8 and the figure lies still from then on.
        p.bodyPitch = -90.0f * fall;
        p.rootOffset.y = -0.1f * fall;
        p.head = -20.0f * fall;
        for (int s = 0; s < 2; ++s) {
            p.shoulderPitch[s] = 40.0f * fall;
            p.shoulderRoll[s] = 10.0f + 60.0f * fall;
            p.elbow[s] = 20.0f;
            p.hipPitch[s] = 15.0f * fall * (s == 0 ? 1.0f : 0.5f);
            p.knee[s] = 20.0f * fall;
        }
        break;
    }
    case StickMotion::Win: {
        // Arms up, hopping.
        const float hop = std::fabs(stable::Sin(cycle * kTau));
        // The absolute value makes two hops per cycle; the knees and hips straighten as the figure
        // rises.
        p.rootOffset.y = 0.12f * hop;
        for (int s = 0; s < 2; ++s) {
            p.shoulderPitch[s] = 20.0f;
            p.shoulderRoll[s] = 150.0f + 15.0f * hop;
            p.elbow[s] = 15.0f;
            p.knee[s] = 30.0f * (1.0f - hop);
            p.hipPitch[s] = 15.0f * (1.0f - hop);
        }
        break;
    }
    case StickMotion::HoldingOne:
        RunLegs(p, seconds, true);
        // Must follow RunLegs, which has already written a swing for this arm.
        ArmRaised(p, 0);
        break;
    case StickMotion::HoldingBoth:
        RunLegs(p, seconds, false);
        ArmRaised(p, 0);
        ArmRaised(p, 1);
        break;
    case StickMotion::ThrowOne:
        RunLegs(p, seconds, true);
        // Uses t, so the arm stays extended after the throw, whereas the pulls below use cycle and
        // repeat.
        ArmThrow(p, 0, t);
        break;
    case StickMotion::ThrowBoth:
        RunLegs(p, seconds, false);
        ArmThrow(p, 0, t);
        ArmThrow(p, 1, t);
        break;
    case StickMotion::PullOne:
        RunLegs(p, seconds, true);
        ArmPull(p, 0, cycle);
        break;
    case StickMotion::PullBoth:
        RunLegs(p, seconds, false);
        ArmPull(p, 0, cycle);
        ArmPull(p, 1, cycle);
        break;
    case StickMotion::SwordAttack: {
        // Overhead strike: raise, then chop down and forward.
        const float raise = Smooth(t / 0.35f);
        // The strike starts as the raise ends and is over at t = 0.65: the arm goes from 0 to 170,
        // then down to 40, while the spine moves from -5 to 20.
        const float strike = Smooth((t - 0.35f) / 0.3f);
        p.shoulderPitch[0] = 170.0f * raise - 130.0f * strike;
        p.shoulderRoll[0] = 10.0f;
        p.elbow[0] = 40.0f * raise * (1.0f - strike);
        p.spine = -5.0f * raise + 25.0f * strike;
        p.shoulderRoll[1] = 20.0f;
        p.elbow[1] = 30.0f;
        p.hipPitch[0] = 20.0f * strike;
        p.knee[0] = 20.0f * strike;
        p.knee[1] = 10.0f;
        break;
    }
    }
    return p;
}

StickJoints StickFigure::Solve(const StickPose& pose) {
    StickJoints j;
    // With all angles zero, this height of 0.9 puts the feet exactly on y = 0.
    const float standingPelvis = kThigh + kShin;
    // A limb direction: straight down, swung forward by pitch about the side axis, then out to the
    // side by roll. `out` is +1 for the right side (+x) and -1 for the left.
    auto limb = [](float pitchDeg, float rollDeg, float out) {
        const float pitch = glm::radians(pitchDeg);
        const float roll = glm::radians(rollDeg);
        // Pitch 0 points down, 90 forward and 180 up. The roll then turns only the vertical part,
        // so the length stays 1. Win's pitch of 20 with roll 150 gives about (0.47, 0.81, 0.34) on
        // the right side: a raised arm.
        const Vec3 swung{0.0f, -stable::Cos(pitch), stable::Sin(pitch)};
        // Roll about the forward axis: moves the limb away from the body sideways.
        return Vec3(out * stable::Sin(roll) * -swung.y, swung.y * stable::Cos(roll), swung.z);
    };
    const Quat body = AngleAxis(glm::radians(pose.bodyPitch), kRight);
    // The spine lean is added on top of the body tilt for the neck, head and arms; the hips and
    // legs use the body tilt alone, so leaning does not move them.
    const Quat torso = body * AngleAxis(glm::radians(pose.spine), kRight);
    // The offset is added before the tilt and so turns with the body: in the final Death pose its
    // -0.1 in y shortens the distance from feet to pelvis along the ground.
    const Vec3 base = Vec3(0.0f, standingPelvis, 0.0f) + pose.rootOffset;
    // Body pitch tips the figure about its feet.
    j.pelvis = body * base;
    j.neck = j.pelvis + torso * Vec3(0.0f, kTorso, 0.0f);
    const Quat headRot = torso * AngleAxis(glm::radians(pose.head), kRight);
    j.head = j.neck + headRot * Vec3(0.0f, kNeck + kHeadRadius, 0.0f);
    for (int s = 0; s < 2; ++s) {
        const float out = s == 0 ? 1.0f : -1.0f;
        j.shoulder[s] = j.neck + torso * Vec3(out * kShoulderHalfWidth, -0.04f, 0.0f);
        const Vec3 upper = torso * limb(pose.shoulderPitch[s], pose.shoulderRoll[s], out);
        j.elbow[s] = j.shoulder[s] + upper * kUpperArm;
        // The elbow bend adds to the shoulder pitch: 75 with a bend of 25 puts the forearm at 100,
        // just above level.
        const Vec3 fore = torso * limb(pose.shoulderPitch[s] + pose.elbow[s], pose.shoulderRoll[s], out);
        j.hand[s] = j.elbow[s] + fore * kForearm;
        j.hip[s] = j.pelvis + body * Vec3(out * kHipHalfWidth, 0.0f, 0.0f);
        const Vec3 thigh = body * limb(pose.hipPitch[s], 0.0f, out);
        j.knee[s] = j.hip[s] + thigh * kThigh;
        // The knee bend is subtracted, so the shin folds backwards: hip 40 with knee 15 leaves the
        // shin at 25.
        const Vec3 shin = body * limb(pose.hipPitch[s] - pose.knee[s], 0.0f, out);
        j.foot[s] = j.knee[s] + shin * kShin;
    }
    return j;
}

} // namespace engine
