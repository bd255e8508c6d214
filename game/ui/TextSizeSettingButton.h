// TextSizeSettingButton: the settings panel's text size button. Its label says the size in use
// (normal or large text); a tap switches to the other one and stores it.
#pragma once

#include "engine/scene/Component.h"

namespace engine::ui {
class Text;
}

namespace Korvel {

class TextSizeSettingButton : public engine::Component {
    TB_COMPONENT(TextSizeSettingButton)
public:
    engine::ui::Text* label = nullptr;

    static void DescribeFields(engine::Fields<TextSizeSettingButton>& f);

    void OnActivate() override;
    // Button.
    void ToggleTextSize();

private:
    void ShowSize();
};

} // namespace Korvel
