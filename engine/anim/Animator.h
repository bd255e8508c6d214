// Plays named states on a character and cross-fades between them. While a cross-fade runs, the
// state faded from keeps its clock and its weight falls linearly from 1 to 0 over the fade while
// the new state's weight rises; the renderer draws the blended stick-figure pose (GetPose()).
// Animators advance in the animator system after the frame steps, on scaled time.
//
// Without authored `states` the animator plays the stick-figure defaults (AnimatorState), one table
// shared by every such animator: `states` then stays empty. It starts
// in `defaultState`, or in the first state when that is empty or unknown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorState.h"
#include "engine/scene/Component.h"

namespace engine {

class Animator : public Component {
    TB_COMPONENT(Animator)
public:
    std::vector<AnimatorState> states;
    std::string defaultState;
    float speed = 1.0f;

    static void DescribeFields(Fields<Animator>& f);

    // Switches at once, from the state's start. Unknown names are ignored with a warning.
    void Play(std::string_view stateName);
    // Fades into the state over `duration` seconds, from the state's start. Asking for the state
    // already playing (or already being faded to) changes nothing.
    void CrossFade(std::string_view stateName, float duration);

    const std::string& currentState() const;
    bool IsInState(std::string_view stateName) const { return currentState() == stateName; }
    // Cycles of the current state since it started (past 1 for looping states).
    float normalizedTime() const;
    float stateTime() const { return currentTime_; }
    // The state being faded from; empty when no fade runs.
    const std::string& previousState() const;
    float previousNormalizedTime() const;
    bool isInTransition() const { return previous_ >= 0; }
    // Weight of the current state, 0..1 (1 when no fade runs); the previous state has the rest.
    float currentWeight() const;
    float previousWeight() const { return isInTransition() ? 1.0f - currentWeight() : 0.0f; }

    StickPose GetPose() const;
    void Advance(float dt);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class AnimatorSystem;
    void EnsureReady();
    // The authored states, or the shared defaults when there are none.
    const std::vector<AnimatorState>& table() const {
        return states.empty() ? AnimatorState::StickFigureDefaults() : states;
    }
    int IndexOf(std::string_view name) const;
    float Normalized(int index, float seconds) const;

    int current_ = -1;
    int previous_ = -1;
    float currentTime_ = 0.0f;
    float previousTime_ = 0.0f;
    float fadeDuration_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    int systemSlot_ = -1; // index in the scene's animator system while active
};

} // namespace engine
