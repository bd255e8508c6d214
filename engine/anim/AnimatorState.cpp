/*
 * Names the fields of an animator state for the field system and builds the default stick-figure
 * table. Authored states and defaults share one type, so the animator plays either the same way.
 */
#include "engine/anim/AnimatorState.h"

#include "engine/data/Codecs.h"

namespace engine {

void AnimatorState::DescribeFields(Fields<AnimatorState>& f) {
    f.Field("name", &AnimatorState::name);
    f.Field("length", &AnimatorState::length);
    f.Field("loop", &AnimatorState::loop);
    f.Field("motion", &AnimatorState::motion);
}

const std::vector<AnimatorState>& AnimatorState::StickFigureDefaults() {
    using M = StickMotion;
    // Idle must stay first: an animator with no known default state starts at index 0. The running
    // and holding lengths equal the stick figure's 0.66 second run cycle, so one cycle of the
    // state is one full stride.
    static const std::vector<AnimatorState> defaults{
        {"SK_Stickmans_Idle_Anim", 2.0f, true, M::Idle},
        {"SK_Stickmans_Running_Anim", 0.66f, true, M::Run},
        {"SK_Stickmans_Death_Anim", 1.0f, false, M::Death},
        {"SK_Stickmans_Win_Anim", 0.8f, true, M::Win},
        {"SK_Stickmans_Holding_R_Anim", 0.66f, true, M::HoldingOne},
        {"SK_Stickmans_Holding_Both_Anim", 0.66f, true, M::HoldingBoth},
        {"SK_Stickmans_Throw_R_Anim", 0.5f, false, M::ThrowOne},
        {"SK_Stickmans_Throw_Both_Anim", 0.5f, false, M::ThrowBoth},
        {"SK_Stickmans_Pulling_R_Anim", 0.8f, true, M::PullOne},
        {"SK_Stickmans_Pulling_Both_Anim", 0.8f, true, M::PullBoth},
        {"SK_Stickmans_SwordAttack_Anim", 0.7f, false, M::SwordAttack},
    };
    return defaults;
}

} // namespace engine
