// A flat picture in the world: the sprite named `sprite` (an image of the sprite atlas), tinted by
// `color`, `size` world units wide and high, optionally mirrored.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class SpriteRenderer : public Component {
    TB_COMPONENT(SpriteRenderer)
public:
    std::string sprite;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Vec2 size{1.0f, 1.0f};
    bool flipX = false;
    bool flipY = false;

    static void DescribeFields(Fields<SpriteRenderer>& f);
};

} // namespace engine
