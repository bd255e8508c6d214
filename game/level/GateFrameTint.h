// GateFrameTint: paints the gate frames in the chosen theme. On each theme-set event it gives the
// one material shared by every gate frame the first colour of the theme's gate frame palette, so that
// the frames stand out from that theme's road and sky; a theme without one leaves the frames as
// they are. It draws no random number, so the theme choice and everything after it stay the same.
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Material;
}

namespace Korvel {

class GateFrameTint : public engine::Component {
    TB_COMPONENT(GateFrameTint)
public:
    static constexpr const char* strMainColor = "_Color";

    engine::Material* gateFrameMaterial = nullptr;

    static void DescribeFields(engine::Fields<GateFrameTint>& f);

    void OnActivate() override;

private:
    void OnThemeSet();
};

} // namespace Korvel
