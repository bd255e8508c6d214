// PlayerPreferences: puts the stored presentation settings into effect as a scene starts (the
// language, the text size), before its labels are first drawn. One on the boot scene and one on the
// game scene, so that either can be the first scene of a run.
#pragma once

#include "engine/scene/Component.h"

namespace Korvel {

class PlayerPreferences : public engine::Component {
    TB_COMPONENT(PlayerPreferences)
public:
    static void DescribeFields(engine::Fields<PlayerPreferences>&) {}

    void OnCreate() override;
};

} // namespace Korvel
