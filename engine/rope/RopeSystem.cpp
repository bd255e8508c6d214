/*
 * Keeps the active ropes in a slot list and simulates each by the scaled frame time.
 */
#include "engine/rope/RopeSystem.h"

#include "engine/rope/Rope.h"

namespace engine {

void RopeSystem::Add(Rope& rope) {
    // The slot index lives in the rope, and Remove hands it back.
    ropes_.Add(&rope, rope.systemSlot_);
}

void RopeSystem::Remove(Rope& rope) {
    ropes_.Remove(rope.systemSlot_);
}

void RopeSystem::Advance(Scene&, float scaledDelta, float) {
    if (scaledDelta <= 0.0f) return;
    ropes_.ForEach([&](Rope& rope) { rope.Simulate(scaledDelta); });
}

} // namespace engine
