// Geometry of the physics world: overlap tests between the world shapes of two colliders (sphere,
// oriented box, capsule, every pairing) and ray casts against one shape. Touching counts as
// overlapping.
#pragma once

#include "engine/physics/WorldShape.h"

namespace engine {

bool SpheresOverlap(const WorldShape& a, const WorldShape& b);
bool SphereBoxOverlap(const WorldShape& sphere, const WorldShape& box);
bool BoxesOverlap(const WorldShape& a, const WorldShape& b);
bool CapsuleSphereOverlap(const WorldShape& capsule, const WorldShape& sphere);
bool CapsulesOverlap(const WorldShape& a, const WorldShape& b);
bool CapsuleBoxOverlap(const WorldShape& capsule, const WorldShape& box);
// Any pairing of kinds.
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

// Squared distance from p to a sphere's, box's or capsule's solid (0 inside).
float SquaredDistanceToShape(const WorldShape& shape, const Vec3& p);

// First hit of the ray origin + t * direction (direction unit length), 0 <= t <= maxDistance. A ray
// that starts inside the shape does not hit it. On a hit sets distance and the surface normal.
bool RaycastShape(const WorldShape& shape, const Vec3& origin, const Vec3& direction, float maxDistance,
                  float& distance, Vec3& normal);

} // namespace engine
