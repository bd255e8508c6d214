#include "game/storage/PlayerPreferences.h"

#include "engine/data/Codecs.h"
#include "game/storage/LanguageSetting.h"
#include "game/storage/TextSizeSetting.h"

namespace Korvel {

void PlayerPreferences::OnCreate() {
    LanguageSetting::Apply();
    TextSizeSetting::Apply();
}

// Early, so that the scene's labels take their texts in the chosen language.
TB_REGISTER_COMPONENT(PlayerPreferences, -900)

} // namespace Korvel
