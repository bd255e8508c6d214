// One control point of a path spline: where it lies, how the curve leaves it and what it carries
// for the renderer (colour, normal, size). Tangents are handle offsets from the position.
#pragma once

#include <utility>

#include "engine/core/Math.h"
#include "engine/data/Fields.h"

namespace engine {

// Smooth: the curve passes with mirrored handles (the out handle is `tangent2`, the in handle its
// mirror); a smooth point whose handles are both zero gets automatic handles from its neighbours.
// Broken: `tangent` (in) and `tangent2` (out) are used as given; zero handles give straight corners.
enum class PathPointType { Smooth, Broken };

struct PathPoint {
    Vec3 position{0.0f};
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Vec3 normal = kUp;
    float size = 1.0f;
    Vec3 tangent{0.0f};  // in handle, offset from position
    Vec3 tangent2{0.0f}; // out handle, offset from position
    PathPointType type = PathPointType::Smooth;

    static void DescribeFields(Fields<PathPoint>& f);
};

} // namespace engine

template <> struct engine::EnumInfo<engine::PathPointType> {
    static constexpr std::pair<engine::PathPointType, const char*> values[] = {
        {engine::PathPointType::Smooth, "Smooth"}, {engine::PathPointType::Broken, "Broken"}};
    static constexpr bool flags = false;
};
