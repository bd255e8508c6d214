// KorvelHelper: the developer's shortcuts while testing on a desktop: L fails the level, W wins
// it, F grants 100 diamonds to the run. Keys answer only in developer mode (--dev).
#pragma once

#include "engine/scene/Component.h"

namespace Korvel {

class KorvelHelper : public engine::Component {
    TB_COMPONENT(KorvelHelper)
    TB_SINGLETON(KorvelHelper)
public:
    static constexpr int kDiamondGrant = 100;

    static void DescribeFields(engine::Fields<KorvelHelper>&) {}

    // Completes the level on the level outcome hub.
    void WinLevel();

    void OnFrame() override;
};

} // namespace Korvel
