// A line through a list of points (world space, or this object's space), drawn `width` wide in one
// colour while the component is enabled (the aim line).
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class LineRenderer : public Component {
    TB_COMPONENT(LineRenderer)
public:
    std::vector<Vec3> positions;
    float width = 0.1f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    // Above 0: a dark edge this wide on either side, so a pale line reads on a pale ground.
    float outlineWidth = 0.0f;
    bool useWorldSpace = true;

    static void DescribeFields(Fields<LineRenderer>& f);

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count) {
        positions.resize(static_cast<size_t>(count < 0 ? 0 : count), Vec3(0.0f));
    }
    // Grows the list when index is past its end.
    void SetPosition(int index, const Vec3& position);
    Vec3 GetPosition(int index) const;
};

} // namespace engine
