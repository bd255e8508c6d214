// LevelDebugger: the two level keys alone (L fails, W completes), for scenes that want them
// without KorvelHelper's diamonds. Keys answer only in developer mode (--dev).
#pragma once

#include "engine/scene/Component.h"

namespace Korvel {

class LevelDebugger : public engine::Component {
    TB_COMPONENT(LevelDebugger)
public:
    static void DescribeFields(engine::Fields<LevelDebugger>&) {}

    void OnFrame() override;
};

} // namespace Korvel
