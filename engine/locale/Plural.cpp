/*
 * Chooses the plural form a count takes, from the tag's base language and the count's magnitude
 * alone. StringTable::Pick turns the category PluralOf returns into a key with PluralKey and looks
 * that key up among an entry's forms.
 */
#include "engine/locale/Plural.h"

namespace engine::locale {
namespace {

// The language subtag: "pt-BR" -> "pt", "zh-Hans" -> "zh".
std::string_view Base(std::string_view tag) {
    const size_t dash = tag.find_first_of("-_");
    return dash == std::string_view::npos ? tag : tag.substr(0, dash);
}

} // namespace

PluralCategory PluralOf(std::string_view language, int64_t n) {
    const std::string_view base = Base(language);
    // Negating as unsigned gives the right magnitude even for the lowest int64_t, whose signed
    // negation would overflow.
    const uint64_t i = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    if (base == "ja" || base == "ko" || base == "zh") return PluralCategory::Other;
    if (base == "ru") {
        const uint64_t d = i % 10, h = i % 100;
        // The last two digits overrule the last one: 21 is One but 11 is Many, 22 is Few but 12 is
        // Many.
        if (d == 1 && h != 11) return PluralCategory::One;
        if (d >= 2 && d <= 4 && (h < 12 || h > 14)) return PluralCategory::Few;
        return PluralCategory::Many;
    }
    // Romance languages: a "many" form for exact millions ("1 000 000 de diamants").
    const bool millions = i != 0 && i % 1000000 == 0;
    if (base == "fr" || base == "pt") {
        // Zero takes One here, unlike in Spanish below, where 0 falls to Other.
        if (i <= 1) return PluralCategory::One;
        return millions ? PluralCategory::Many : PluralCategory::Other;
    }
    if (base == "es") {
        if (i == 1) return PluralCategory::One;
        return millions ? PluralCategory::Many : PluralCategory::Other;
    }
    // en, de, tr and anything else.
    return i == 1 ? PluralCategory::One : PluralCategory::Other;
}

const char* PluralKey(PluralCategory category) {
    switch (category) {
    case PluralCategory::Zero:
        return "zero";
    case PluralCategory::One:
        return "one";
    case PluralCategory::Two:
        return "two";
    case PluralCategory::Few:
        return "few";
    case PluralCategory::Many:
        return "many";
    case PluralCategory::Other:
        break;
    }
    return "other";
}

} // namespace engine::locale
