#include "engine/fx/TextMeshLabel.h"

#include "engine/data/Codecs.h"

namespace engine {

TB_REGISTER_COMPONENT(TextMeshLabel, 0)

} // namespace engine
