// The stick-figure skeleton that animated characters are drawn with, and its procedural poses.
// A pose is a set of joint angles in degrees; Solve() turns one into joint positions in the
// figure's own space (+y up, +z the way it faces, feet on y = 0 when standing) that the renderer
// joins with limbs. Side index 0 is the right side, 1 the left.
#pragma once

#include <utility>

#include "engine/core/Math.h"
#include "engine/data/Fields.h"

namespace engine {

// The procedural motions a state can show.
enum class StickMotion {
    Idle,
    Run,
    Death,
    Win,
    HoldingOne,  // running, right arm raised holding a blade
    HoldingBoth, // running, both arms raised
    ThrowOne,
    ThrowBoth,
    PullOne,
    PullBoth,
    SwordAttack,
};

struct StickPose {
    Vec3 rootOffset{0.0f};  // pelvis displacement from its standing place
    float bodyPitch = 0.0f; // whole body tipped about the feet: + forward, -90 lying on its back
    float spine = 0.0f;     // torso lean forward
    float head = 0.0f;      // head nod forward
    float shoulderPitch[2] = {0.0f, 0.0f}; // arm swing: + forward, 180 straight up
    float shoulderRoll[2] = {0.0f, 0.0f};  // arm raised sideways, + away from the body
    float elbow[2] = {0.0f, 0.0f};         // forearm bend, + flexed
    float hipPitch[2] = {0.0f, 0.0f};      // leg swing, + forward
    float knee[2] = {0.0f, 0.0f};          // shin bend, + flexed backwards

    static StickPose Blend(const StickPose& a, const StickPose& b, float weightOfB);
};

// Joint positions of a solved pose.
struct StickJoints {
    Vec3 pelvis, neck, head; // head: centre of the head circle
    Vec3 shoulder[2], elbow[2], hand[2];
    Vec3 hip[2], knee[2], foot[2];
};

struct StickFigure {
    // Proportions in world units of a figure about 1.8 tall.
    static constexpr float kHeadRadius = 0.14f;
    static constexpr float kNeck = 0.06f;
    static constexpr float kTorso = 0.55f;
    static constexpr float kShoulderHalfWidth = 0.17f;
    static constexpr float kHipHalfWidth = 0.1f;
    static constexpr float kUpperArm = 0.3f;
    static constexpr float kForearm = 0.28f;
    static constexpr float kThigh = 0.45f;
    static constexpr float kShin = 0.45f;

    // The pose of a motion at `normalizedTime` of its state (0..1 per cycle, may run past 1 for
    // looping states) and `seconds` since the state started (the legs of the running motions).
    static StickPose Pose(StickMotion motion, float normalizedTime, float seconds);
    static StickJoints Solve(const StickPose& pose);
};

} // namespace engine

template <> struct engine::EnumInfo<engine::StickMotion> {
    using M = engine::StickMotion;
    static constexpr std::pair<M, const char*> values[] = {{M::Idle, "Idle"},
                                                           {M::Run, "Run"},
                                                           {M::Death, "Death"},
                                                           {M::Win, "Win"},
                                                           {M::HoldingOne, "HoldingOne"},
                                                           {M::HoldingBoth, "HoldingBoth"},
                                                           {M::ThrowOne, "ThrowOne"},
                                                           {M::ThrowBoth, "ThrowBoth"},
                                                           {M::PullOne, "PullOne"},
                                                           {M::PullBoth, "PullBoth"},
                                                           {M::SwordAttack, "SwordAttack"}};
    static constexpr bool flags = false;
};
