#include "game/level/GateFrameTint.h"

#include "engine/data/Codecs.h"
#include "engine/fx/Material.h"
#include "game/hub/LevelManager.h"

namespace Korvel {

TB_REGISTER_COMPONENT(GateFrameTint, 0)

void GateFrameTint::DescribeFields(engine::Fields<GateFrameTint>& f) {
    f.Field("gateFrameMaterial", &GateFrameTint::gateFrameMaterial);
}

void GateFrameTint::OnActivate() {
    if (LevelManager* manager = LevelManager::Instance())
        Subscribe<&GateFrameTint::OnThemeSet>(manager->OnThemeSet);
}

void GateFrameTint::OnThemeSet() {
    const LevelManager* manager = LevelManager::Instance();
    if (!manager || !gateFrameMaterial) return;
    const auto& frames = manager->chosenlevelTheme.acolGateFrameColors;
    if (!frames.empty()) gateFrameMaterial->SetColor(strMainColor, frames.front().ToColor());
}

} // namespace Korvel
