// One language's texts: each text a player sees, keyed by an id, and how the language writes
// numbers. A text may hold "{n}", replaced by a formatted number, and may come in plural forms
// (one entry per CLDR category, "other" always present) chosen by that number.
//
// Table files (assets/strings/<language>.json, read by engine/locale/StringTableFile) also carry
// "@name" (the language's own name), "@glyphs" (the glyph pack its letters need beyond the shipped
// font, empty for none), "@group" (digit group separator, empty for none), "@groupMin" (the fewest
// digits in front of the first separator: 2 leaves 4-digit numbers ungrouped) and "@percent" (a
// pattern with "{n}").
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::locale {

struct StringEntry {
    std::string text;                          // the single form (empty when plural)
    std::map<std::string, std::string> plural; // category key -> text, when it has plural forms
};

struct StringTable {
    std::string language;  // "en", "pt-BR", "zh-Hans" ...
    std::string name;      // the language's own name, shown in the language setting
    std::string glyphPack; // "" or the pack of extra glyphs its texts need
    std::string group;     // digit group separator
    int groupMin = 1;      // digits before the first separator at least
    std::string percent = "{n}%";
    std::unordered_map<std::string, StringEntry> entries;

    const StringEntry* Find(std::string_view id) const;
    // The text of id for count n (its plural form), "{n}" not yet replaced; nullptr when absent.
    const std::string* Pick(std::string_view id, int64_t n) const;
    std::string Number(int64_t n) const;
    std::string Percent(int64_t n) const;
    // text with every "{n}" replaced by Number(n).
    std::string Fill(std::string_view text, int64_t n) const;
};

} // namespace engine::locale
