// LanguageSettingButton: the settings panel's language button. Its label names the language the game
// speaks, in that language's own words ("Deutsch", "日本語"); a tap steps to the next language the
// game has, stores it as the player's choice and retitles every label at once.
#pragma once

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
    // Button.
    void NextLanguage();

private:
    void ShowLanguage();
};

} // namespace Korvel
