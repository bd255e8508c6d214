// LanguageSettingButton: the settings panel's language button. Its label names the language the game
// speaks, in that language's own words ("Deutsch", "日本語"); a tap steps to the next language the
// game has, stores it as the player's choice and retitles every label at once (or, where that
// language's table has first to be fetched, once it is in: the label follows whenever the language
// changes).
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace engine::ui {
class Text;
}

namespace Korvel {

class LanguageSettingButton : public engine::Component {
    TB_COMPONENT(LanguageSettingButton)
public:
    engine::ui::Text* label = nullptr;

    static void DescribeFields(engine::Fields<LanguageSettingButton>& f);

    void OnActivate() override;
    void OnFrame() override;
    // Button.
    void NextLanguage();

private:
    void ShowLanguage();

    uint32_t shown_ = 0; // the language's revision the label names
};

} // namespace Korvel
