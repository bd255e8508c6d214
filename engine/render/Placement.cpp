/*
 * Composes placement matrices, taking mesh sizes from the built geometry itself: BoundsOf measures
 * each mesh once, and MeshScale divides the wanted size by that measured extent.
 */
#include "engine/render/Placement.h"

#include <array>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {

Mat4 Trs(const Vec3& p, const Quat& r, const Vec3& s) {
    return glm::translate(Mat4(1.0f), p) * glm::mat4_cast(r) * glm::scale(Mat4(1.0f), s);
}

Mat4 Limb(const Vec3& a, const Vec3& b, float thickness) {
    const Vec3 d = b - a;
    const float len = glm::length(d);
    // Coincident ends give no direction to divide out, so they keep the identity rotation.
    const Quat q = len > 1e-5f ? glm::rotation(kUp, d / len) : IdentityQuat();
    // The capsule mesh is 2 tall including its caps; scale so that the caps end at a and b.
    return Trs((a + b) * 0.5f, q, Vec3(thickness, (len + thickness) * 0.5f, thickness));
}

const MeshBounds& BoundsOf(MeshKind kind) {
    // The first call builds every mesh just to measure it; later calls only index the table, so
    // kind must be below Count.
    static const std::array<MeshBounds, kMeshKindCount> bounds = [] {
        std::array<MeshBounds, kMeshKindCount> b{};
        for (int k = 0; k < kMeshKindCount; ++k) {
            const MeshData m = BuildMesh(static_cast<MeshKind>(k));
            b[static_cast<size_t>(k)] = {(m.boundsMin + m.boundsMax) * 0.5f, m.boundsMax - m.boundsMin};
        }
        return b;
    }();
    return bounds[static_cast<size_t>(kind)];
}

Vec3 MeshScale(MeshKind kind, const Vec3& size) {
    const Vec3& e = BoundsOf(kind).extent;
    auto axis = [](float want, float have) {
        // A 10-wide plane asked for 5 gets 0.5; its flat axis has nothing to divide by, so it
        // takes the wanted size as the scale, or 1 if that is zero.
        return have > 1e-4f ? want / have : (want != 0.0f ? want : 1.0f);
    };
    return {axis(size.x, e.x), axis(size.y, e.y), axis(size.z, e.z)};
}

} // namespace engine::render
