/*
 * Registers the component and describes its one authored field, the rope's end target.
 */
#include "engine/rope/RopeConnection.h"

#include "engine/data/Codecs.h"

namespace engine {

TB_REGISTER_COMPONENT(RopeConnection, 0)

void RopeConnection::DescribeFields(Fields<RopeConnection>& f) {
    f.Field("target", &RopeConnection::target);
}

} // namespace engine
