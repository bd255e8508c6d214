/*
 * Describes the line's loadable fields and gives index-checked access to its points: a negative
 * index is ignored on writing, and an index outside the list reads as the zero vector.
 */
#include "engine/fx/LineRenderer.h"

#include "engine/data/Codecs.h"

namespace engine {

TB_REGISTER_COMPONENT(LineRenderer, 0)

void LineRenderer::DescribeFields(Fields<LineRenderer>& f) {
    f.Field("positions", &LineRenderer::positions);
    f.Field("width", &LineRenderer::width);
    f.Field("color", &LineRenderer::color);
    f.Field("outlineWidth", &LineRenderer::outlineWidth);
    f.Field("useWorldSpace", &LineRenderer::useWorldSpace);
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
    if (index < 0) return;
    // Writing index 5 to a two-point list resizes it to six, leaving points 2 to 4 at zero.
    if (static_cast<size_t>(index) >= positions.size())
        positions.resize(static_cast<size_t>(index) + 1, Vec3(0.0f));
    positions[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= positions.size()) return Vec3(0.0f);
    return positions[static_cast<size_t>(index)];
}

} // namespace engine
