// PoolObject: one authored group of the object pool: its templates, the layer name under which it
// may grow, how many passes of copies are made when the pool is filled, and whether it may grow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/Fields.h"
#include "engine/scene/Forward.h"

namespace Korvel {

struct PoolObject {
    std::string strObjectGroup;
    std::string strLayerName;
    std::vector<engine::Object*> goToBePooled;
    int32_t nCount = 0;
    bool bExpandableList = false;

    static void DescribeFields(engine::Fields<PoolObject>& f);
};

} // namespace Korvel
