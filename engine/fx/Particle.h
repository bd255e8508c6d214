// One live particle of a particle system (world space unless the system simulates locally).
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float size = 0.1f;
    float age = 0.0f;
    float lifetime = 1.0f;
    // 0 at birth, 1 at death: the renderer fades and shrinks with it.
    float normalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

} // namespace engine
