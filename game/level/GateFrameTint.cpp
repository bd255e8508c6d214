/*
 * Subscribes to the theme-set event on activation and recolours the shared material each time it
 * is raised.
 */
#include "game/level/GateFrameTint.h"

#include "engine/data/Codecs.h"
#include "engine/fx/Material.h"
#include "game/level/LevelScenery.h"

namespace Korvel {

TB_REGISTER_COMPONENT(GateFrameTint, 0)

void GateFrameTint::DescribeFields(engine::Fields<GateFrameTint>& f) {
    f.Field("gateFrameMaterial", &GateFrameTint::gateFrameMaterial);
}

void GateFrameTint::OnActivate() {
    // OnActivate does not retry, so the scenery must be live by then for later themes to reach the
    // frames.
    if (LevelScenery* scenery = LevelScenery::Current())
        Subscribe<&GateFrameTint::OnThemeSet>(scenery->OnThemeSet);
}

void GateFrameTint::OnThemeSet() {
    const LevelScenery* scenery = LevelScenery::Current();
    if (!scenery || !gateFrameMaterial) return;
    const auto& frames = scenery->chosenlevelTheme.acolGateFrameColors;
    if (!frames.empty()) gateFrameMaterial->SetColor(strMainColor, frames.front().ToColor());
}

} // namespace Korvel
