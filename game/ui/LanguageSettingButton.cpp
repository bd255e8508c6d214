/*
 * Steps the game to its next language and names the current language table in the label. The
 * locale's revision number ties the two together: the label is rewritten when that number differs
 * from the one it was last written for.
 */
#include "game/ui/LanguageSettingButton.h"

#include "engine/core/Log.h"
#include "engine/data/Codecs.h"
#include "engine/locale/Locale.h"
#include "engine/ui/Operations.h"
#include "engine/ui/Text.h"
#include "game/storage/LanguageSetting.h"

namespace Korvel {

void LanguageSettingButton::DescribeFields(engine::Fields<LanguageSettingButton>& f) {
    f.Field("label", &LanguageSettingButton::label);
}

void LanguageSettingButton::OnActivate() {
    ShowLanguage();
}

void LanguageSettingButton::OnFrame() {
    // Covers changes that come from elsewhere or arrive after the tap, when NextLanguage could
    // still only write the old name.
    if (shown_ != engine::locale::Locale::revision()) ShowLanguage();
}

void LanguageSettingButton::NextLanguage() {
    LanguageSetting::Select(LanguageSetting::Next());
    ShowLanguage();
}

void LanguageSettingButton::ShowLanguage() {
    // Stored even without a label, so that such a button does not try again on each frame.
    shown_ = engine::locale::Locale::revision();
    if (label) label->SetText(engine::locale::Locale::table().name);
}

TB_REGISTER_COMPONENT(LanguageSettingButton, 0)
TB_BIND_OPERATION(LanguageSettingButton, NextLanguage)

} // namespace Korvel
