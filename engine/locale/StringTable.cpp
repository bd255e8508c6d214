/*
 * Looks texts up by id and writes numbers in the table's own style. Pick chooses the raw text for
 * a count, and Fill puts Number's result in place of each marker; Percent is Fill run on the
 * percent pattern.
 */
#include "engine/locale/StringTable.h"

#include <algorithm>

#include "engine/locale/Plural.h"

namespace engine::locale {

const StringEntry* StringTable::Find(std::string_view id) const {
    auto it = entries.find(std::string(id));
    return it == entries.end() ? nullptr : &it->second;
}

const std::string* StringTable::Pick(std::string_view id, int64_t n) const {
    const StringEntry* e = Find(id);
    if (!e) return nullptr;
    if (e->plural.empty()) return &e->text;
    auto it = e->plural.find(PluralKey(PluralOf(language, n)));
    if (it == e->plural.end()) it = e->plural.find("other");
    return it == e->plural.end() ? nullptr : &it->second;
}

std::string StringTable::Number(int64_t n) const {
    const bool negative = n < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    const std::string digits = std::to_string(magnitude);
    std::string out = negative ? "-" : "";
    // With groupMin 1 grouping starts at four digits, with 2 at five; anything below 1 counts as
    // 1.
    const bool grouped = !group.empty() && digits.size() >= static_cast<size_t>(3 + std::max(1, groupMin));
    for (size_t k = 0; k < digits.size(); ++k) {
        // A separator goes where a multiple of three digits remains: 12345 gets one at k = 2,
        // before 345.
        if (grouped && k > 0 && (digits.size() - k) % 3 == 0) out += group;
        out += digits[k];
    }
    return out;
}

std::string StringTable::Percent(int64_t n) const {
    return Fill(percent, n);
}

std::string StringTable::Fill(std::string_view text, int64_t n) const {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t k = 0; k < text.size();) {
        // Only the source text is scanned, so inserted digits are never searched for markers.
        if (text.compare(k, 3, "{n}") == 0) {
            out += Number(n);
            k += 3;
        } else {
            out += text[k++];
        }
    }
    return out;
}

} // namespace engine::locale
