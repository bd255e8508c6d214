/*
 * Registers the sprite renderer and describes its picture, tint, size and mirroring; it takes no
 * materials, as it derives from Component directly.
 */
#include "engine/fx/SpriteRenderer.h"

#include "engine/data/Codecs.h"

namespace engine {

TB_REGISTER_COMPONENT(SpriteRenderer, 0)

void SpriteRenderer::DescribeFields(Fields<SpriteRenderer>& f) {
    f.Field("sprite", &SpriteRenderer::sprite);
    f.Field("color", &SpriteRenderer::color);
    f.Field("size", &SpriteRenderer::size);
    f.Field("flipX", &SpriteRenderer::flipX);
    f.Field("flipY", &SpriteRenderer::flipY);
}

} // namespace engine
