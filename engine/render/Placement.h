// Matrices that place the built-in meshes: translate-rotate-scale, a limb as a capsule stretched
// between two points, the scale that makes a mesh's drawn extent a renderer's `size`, and each
// mesh's own bounds (for culling).
#pragma once

#include "engine/core/Math.h"
#include "engine/render/MeshData.h"

namespace engine::render {

Mat4 Trs(const Vec3& position, const Quat& rotation, const Vec3& scale);

// A capsule from a to b of the given thickness, its caps ending at a and b.
Mat4 Limb(const Vec3& a, const Vec3& b, float thickness);

// Per-axis scale of a mesh so that its extent becomes size.
Vec3 MeshScale(MeshKind kind, const Vec3& size);

// The centre and the extent of a mesh's bounding box in its own space.
struct MeshBounds {
    Vec3 centre{0.0f};
    Vec3 extent{0.0f};
};
const MeshBounds& BoundsOf(MeshKind kind);

} // namespace engine::render
