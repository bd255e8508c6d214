// The authored fields of PoolObject.
#include "game/level/PoolObject.h"

#include "engine/data/Codecs.h"

namespace Korvel {

void PoolObject::DescribeFields(engine::Fields<PoolObject>& f) {
    f.Field("strObjectGroup", &PoolObject::strObjectGroup);
    f.Field("strLayerName", &PoolObject::strLayerName);
    f.Field("goToBePooled", &PoolObject::goToBePooled);
    // The bound holds for nCount alone; the template list has no length limit here, so many
    // templates still multiply the copies made.
    f.Field("nCount", &PoolObject::nCount, engine::Range{0, 1000});
    f.Field("bExpandableList", &PoolObject::bExpandableList);
}

} // namespace Korvel
