#include "engine/rope/RopeSystem.h"

#include <algorithm>

#include "engine/rope/Rope.h"

namespace engine {

void RopeSystem::Add(Rope* rope) {
    if (std::find(ropes_.begin(), ropes_.end(), rope) == ropes_.end()) ropes_.push_back(rope);
}

void RopeSystem::Remove(Rope* rope) {
    ropes_.erase(std::remove(ropes_.begin(), ropes_.end(), rope), ropes_.end());
}

void RopeSystem::Advance(Scene&, float scaledDelta, float) {
    if (scaledDelta <= 0.0f) return;
    for (Rope* rope : ropes_)
        rope->Simulate(scaledDelta);
}

} // namespace engine
