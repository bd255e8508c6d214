// One authored state of an animator: its name (what cross-fades ask for), its length in seconds,
// whether it loops, and the stick-figure motion it shows.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/StickFigure.h"

namespace engine {

struct AnimatorState {
    std::string name;
    float length = 1.0f; // seconds per cycle
    bool loop = true;
    StickMotion motion = StickMotion::Idle;

    static void DescribeFields(Fields<AnimatorState>& f);

    // The stick-figure states every character of the game has: idle, running, death, win, the
    // holding, throwing and pulling of one or both blades, and the sword attack. One table for the
    // whole program, made on first use and never changed.
    static const std::vector<AnimatorState>& StickFigureDefaults();
};

} // namespace engine
