// Plural categories of whole numbers per language, as the Unicode CLDR cardinal rules give them
// for the languages the game speaks: which form of a counted word ("1 diamond", "5 diamonds") a
// language uses for a count. Unknown languages take English's rule.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine::locale {

enum class PluralCategory { Zero, One, Two, Few, Many, Other };

PluralCategory PluralOf(std::string_view language, int64_t n);
// "zero", "one", "two", "few", "many", "other": the keys of a plural entry in a string table.
const char* PluralKey(PluralCategory category);

} // namespace engine::locale
