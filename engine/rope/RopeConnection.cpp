#include "engine/rope/RopeConnection.h"

#include "engine/data/Codecs.h"

namespace engine {

TB_REGISTER_COMPONENT(RopeConnection, 0)

} // namespace engine
