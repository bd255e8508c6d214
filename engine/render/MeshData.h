// Procedural meshes the renderer draws: primitive shapes (box, sphere, capsule, cylinder, plane,
// quad), the five blade shapes, the diamond gem and the gate frame. Built once on the CPU as
// position + normal triangles; the GL side uploads them. Sizes follow the usual unit primitives:
// box 1x1x1, sphere diameter 1, capsule and cylinder 2 tall and 1 wide along y, plane 10x10 in xz,
// quad 1x1 in xy facing -z. Blades lie flat in the xz plane, about 1 across. The sphere and capsule
// come twice: with fewer segments for figures far off, where nobody sees the facets.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};
};

enum class MeshKind : uint8_t {
    Box,
    Sphere,
    Capsule,
    Cylinder,
    Plane,
    Quad,
    Diamond,
    GateFrame,
    Blade0,
    Blade1,
    Blade2,
    Blade3,
    Blade4,
    SphereLow,
    CapsuleLow,
    Count
};

inline constexpr int kMeshKindCount = static_cast<int>(MeshKind::Count);

// "Box"/"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad", "Diamond", "GateFrame"/"Gate",
// "Blade0".."Blade4" (also "Blade" for the first); case-insensitive. Box when unknown.
MeshKind MeshKindFromName(std::string_view name, bool* known = nullptr);
const char* MeshKindName(MeshKind kind);

MeshData BuildMesh(MeshKind kind);

} // namespace engine::render
