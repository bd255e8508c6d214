/*
 * Turns locale variables into language tags and picks the available language that serves them
 * best. Comparison ignores case, but the result keeps the spelling of the available list.
 */
#include "engine/locale/LanguageMatch.h"

#include <cctype>

namespace engine::locale {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view BaseOf(std::string_view tag) {
    const size_t dash = tag.find('-');
    return dash == std::string_view::npos ? tag : tag.substr(0, dash);
}

} // namespace

std::string TagFromPosix(std::string_view value) {
    // Without a dot or at sign cut is npos, and substr then takes the whole value.
    const size_t cut = value.find_first_of(".@");
    std::string tag(value.substr(0, cut));
    if (tag.empty() || tag == "C" || tag == "POSIX") return "";
    for (char& c : tag)
        if (c == '_') c = '-';
    return tag;
}

std::vector<std::string> PosixLanguages(const std::function<const char*(const char*)>& getenv) {
    // The first variable that is set decides, as setlocale does for LC_MESSAGES.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        if (!value || !*value) continue;
        std::string tag = TagFromPosix(value);
        // "C" in LC_ALL ends the search with no language, even when LANG names one.
        if (tag.empty()) return {};
        return {tag};
    }
    return {};
}

std::string MatchLanguage(const std::vector<std::string>& wanted, const std::vector<std::string>& available) {
    for (const std::string& w : wanted) {
        const std::string want = Lower(w);
        if (want.empty()) continue;
        for (const std::string& a : available)
            if (Lower(a) == want) return a;
        // Each wish is tried in full and by base before the next one: wanted "pt-PT", "de" against
        // "de", "pt-BR" gives "pt-BR".
        const std::string_view base = BaseOf(want);
        for (const std::string& a : available)
            if (Lower(BaseOf(a)) == base) return a;
    }
    return "";
}

} // namespace engine::locale
