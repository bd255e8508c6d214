/*
 * Passes scaled frame time to the registered animators, whose stored slot identifies them for
 * removal; a delta of zero or less moves none.
 */
#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"

namespace engine {

void AnimatorSystem::Add(Animator& animator) {
    animators_.Add(&animator, animator.systemSlot_);
}

void AnimatorSystem::Remove(Animator& animator) {
    animators_.Remove(animator.systemSlot_);
}

void AnimatorSystem::Advance(Scene&, float scaledDelta, float) {
    if (scaledDelta <= 0.0f) return;
    animators_.ForEach([&](Animator& a) { a.Advance(scaledDelta); });
}

} // namespace engine
