#include "engine/fx/SpriteRenderer.h"

#include "engine/data/Codecs.h"

namespace engine {

TB_REGISTER_COMPONENT(SpriteRenderer, 0)

} // namespace engine
