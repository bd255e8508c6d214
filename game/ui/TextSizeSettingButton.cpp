/*
 * Toggles the text size setting and labels the button with the size now in use.
 */
#include "game/ui/TextSizeSettingButton.h"

#include "engine/data/Codecs.h"
#include "engine/ui/Operations.h"
#include "engine/ui/Text.h"
#include "game/storage/TextSizeSetting.h"

namespace Korvel {

void TextSizeSettingButton::DescribeFields(engine::Fields<TextSizeSettingButton>& f) {
    f.Field("label", &TextSizeSettingButton::label);
}

void TextSizeSettingButton::OnActivate() {
    ShowSize();
}

void TextSizeSettingButton::ToggleTextSize() {
    TextSizeSetting::Toggle();
    // Has to follow the toggle, since ShowSize reads the size back through IsLarge(); called
    // earlier, it would show the size being left.
    ShowSize();
}

void TextSizeSettingButton::ShowSize() {
    if (label)
        label->SetLocalized(TextSizeSetting::IsLarge() ? "settings.text.large" : "settings.text.normal");
}

TB_REGISTER_COMPONENT(TextSizeSettingButton, 0)
TB_BIND_OPERATION(TextSizeSettingButton, ToggleTextSize)

} // namespace Korvel
