// The world-space form of one collider, recomputed from its transform every physics step: what the
// narrow phase and the queries test. Boxes are oriented (centre, unit axes, half extents); spheres
// are a centre and radius; capsules are a segment swept by a radius.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

enum class ColliderShape : uint8_t { Box, Sphere, Capsule };

struct WorldShape {
    ColliderShape kind = ColliderShape::Box;
    Vec3 center{0.0f};                      // box and sphere centre; capsule segment midpoint
    Vec3 axis[3] = {kRight, kUp, kForward}; // box: unit axes
    Vec3 half{0.0f};                        // box: half extents along the axes
    float radius = 0.0f;                    // sphere and capsule
    Vec3 segmentA{0.0f};                    // capsule: ends of the core segment
    Vec3 segmentB{0.0f};
    Bounds bounds;
};

} // namespace engine
