#include "engine/fx/StickFigureRenderer.h"

#include "engine/data/Codecs.h"

namespace engine {

TB_REGISTER_COMPONENT(StickFigureRenderer, 0)

} // namespace engine
