/*
 * Keeps up to two clocks, one for the current state and one for the state being faded from, and
 * turns them into a pose on request. Play and CrossFade pick indices into the state table, Advance
 * moves the clocks, and GetPose samples the motions and mixes them by weight. An index of -1 means
 * no state: for the current one before the first start, for the previous one when no fade runs.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/data/Codecs.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

TB_REGISTER_COMPONENT(Animator, 0)

void Animator::DescribeFields(Fields<Animator>& f) {
    f.Field("states", &Animator::states);
    f.Field("defaultState", &Animator::defaultState);
    f.Field("speed", &Animator::speed);
}

namespace {
// Lets the name getters return a reference when there is no state.
const std::string kNoState;
}

void Animator::OnCreate() {
    EnsureReady();
}

// The start state, also when a cross-fade arrives before the creation step.
void Animator::EnsureReady() {
    // An earlier Play or CrossFade has already chosen a state, which creation must not overwrite.
    // Index 0 exists even without authored states, since table() then gives the defaults.
    if (current_ >= 0) return;
    const int start = IndexOf(defaultState);
    current_ = start >= 0 ? start : 0;
}

void Animator::OnActivate() {
    scene().System<AnimatorSystem>().Add(*this);
}
void Animator::OnDeactivate() {
    scene().System<AnimatorSystem>().Remove(*this);
}

int Animator::IndexOf(std::string_view name) const {
    const std::vector<AnimatorState>& all = table();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::Play(std::string_view stateName) {
    EnsureReady();
    const int index = IndexOf(stateName);
    if (index < 0) {
        Log::Warn("Animator on " + object().path() + ": no state named " + std::string(stateName));
        return;
    }
    current_ = index;
    currentTime_ = 0.0f;
    previous_ = -1;
    fadeDuration_ = fadeElapsed_ = 0.0f;
}

void Animator::CrossFade(std::string_view stateName, float duration) {
    EnsureReady();
    const int index = IndexOf(stateName);
    if (index < 0) {
        Log::Warn("Animator on " + object().path() + ": no state named " + std::string(stateName));
        return;
    }
    if (index == current_) return;
    if (duration <= 0.0f || current_ < 0) {
        Play(stateName);
        return;
    }
    // A fade begun during another one starts from the state that was being faded to, with its
    // clock kept; the older source drops out.
    previous_ = current_;
    previousTime_ = currentTime_;
    current_ = index;
    currentTime_ = 0.0f;
    fadeDuration_ = duration;
    fadeElapsed_ = 0.0f;
}

void Animator::Advance(float dt) {
    if (current_ < 0) return;
    // Speed scales the fade as well: at speed 2 a 0.3 second fade ends after 0.15 seconds.
    const float step = dt * speed;
    currentTime_ += step;
    if (previous_ >= 0) {
        previousTime_ += step;
        fadeElapsed_ += step;
        if (fadeElapsed_ >= fadeDuration_) previous_ = -1;
    }
}

const std::string& Animator::currentState() const {
    return current_ >= 0 && current_ < static_cast<int>(table().size())
               ? table()[static_cast<size_t>(current_)].name
               : kNoState;
}

const std::string& Animator::previousState() const {
    return previous_ >= 0 ? table()[static_cast<size_t>(previous_)].name : kNoState;
}

float Animator::Normalized(int index, float seconds) const {
    if (index < 0) return 0.0f;
    const float length = table()[static_cast<size_t>(index)].length;
    // A state without length counts as finished, which also avoids a division by zero.
    return length > 0.0f ? seconds / length : 1.0f;
}

float Animator::normalizedTime() const {
    return Normalized(current_, currentTime_);
}
float Animator::previousNormalizedTime() const {
    return Normalized(previous_, previousTime_);
}

float Animator::currentWeight() const {
    if (previous_ < 0 || fadeDuration_ <= 0.0f) return 1.0f;
    return Clamp01(fadeElapsed_ / fadeDuration_);
}

StickPose Animator::GetPose() const {
    if (current_ < 0) return {};
    const AnimatorState& now = table()[static_cast<size_t>(current_)];
    // The motion gets both clocks: cycles for its phase, and seconds for the run legs, whose pace
    // does not depend on the state's length.
    const StickPose pose = StickFigure::Pose(now.motion, normalizedTime(), currentTime_);
    if (previous_ < 0) return pose;
    const AnimatorState& before = table()[static_cast<size_t>(previous_)];
    const StickPose from = StickFigure::Pose(before.motion, previousNormalizedTime(), previousTime_);
    return StickPose::Blend(from, pose, currentWeight());
}

} // namespace engine
