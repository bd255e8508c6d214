#include "engine/fx/MeshRenderer.h"

#include "engine/data/Codecs.h"

namespace engine {

TB_REGISTER_COMPONENT(MeshRenderer, 0)

} // namespace engine
