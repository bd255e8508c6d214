/*
 * Settles which language the game speaks from the stored choice, the system's wishes and the
 * languages available, and refreshes the labels once a switch is done.
 */
#include "game/storage/LanguageSetting.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/locale/LanguageMatch.h"
#include "engine/locale/Locale.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/storage/StorageKeys.h"
#include "game/storage/StoredValues.h"

namespace Korvel::LanguageSetting {

using engine::locale::Locale;

std::string Choose(const std::string& stored, const std::vector<std::string>& system,
                   const std::vector<std::string>& available) {
    // Only an exact match keeps the stored tag: a stored "pt" with just "pt-BR" available is
    // passed over, and the system's wishes decide.
    if (!stored.empty() && std::find(available.begin(), available.end(), stored) != available.end())
        return stored;
    const std::string matched = engine::locale::MatchLanguage(system, available);
    return matched.empty() ? std::string(Locale::kFallback) : matched;
}

std::string Stored() {
    return StoredValues::GetString(StorageKeys::kLanguage);
}

std::string Chosen() {
    return Choose(Stored(), Locale::systemLanguages(), Locale::available());
}

void Apply() {
    Locale::UseOrFetch(Chosen(), [] { engine::ui::RefreshTexts(); });
}

void Select(const std::string& language) {
    // Already spoken, perhaps only because the system asked for it, so storing the tag is enough
    // to make it the player's choice.
    if (language == Locale::language()) {
        engine::Store().SetString(StorageKeys::kLanguage, language);
        return;
    }
    // The tag is captured by value because the callback may run after the caller's string is gone.
    Locale::UseOrFetch(language, [language] {
        engine::Store().SetString(StorageKeys::kLanguage, language);
        engine::ui::RefreshTexts();
    });
}

std::string Next() {
    const std::vector<std::string>& all = Locale::available();
    if (all.empty()) return Locale::language();
    auto it = std::find(all.begin(), all.end(), Locale::language());
    // The test also steps the iterator: in a list en, de, fr, en gives de and fr wraps to en.
    if (it == all.end() || ++it == all.end()) return all.front();
    return *it;
}

} // namespace Korvel::LanguageSetting
