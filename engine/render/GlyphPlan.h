// Which letters the build bakes where, read off the string tables: the shipped glyphs (printable
// ASCII and every letter of the languages without a glyph pack: the Latin and Cyrillic scripts)
// and, for each language that names a glyph pack, the letters of its table that the shipped glyphs
// lack. The own names of the pack languages ("日本語") ship too, so that the language setting can
// show every language in its own letters. The font baker and the layout test share this plan.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/locale/StringTable.h"

namespace engine::render {

struct GlyphPackPlan {
    std::string name;                     // the pack ("ja"): baked into glyphs-<name>.glyphs
    std::vector<uint32_t> codepoints;     // its letters the shipped glyphs lack
    std::vector<uint32_t> nameCodepoints; // the letters of its language's own name
};

struct GlyphPlan {
    std::vector<uint32_t> shipped; // sorted
    std::vector<GlyphPackPlan> packs;
};

// Every code point of a table's texts (and plural forms), sorted, without line breaks.
std::vector<uint32_t> CodepointsOf(const locale::StringTable& table);
GlyphPlan PlanGlyphs(const std::vector<locale::StringTable>& tables);
// The file a pack is baked into and fetched as.
std::string GlyphPackFile(const std::string& pack);
// The face of the Noto Sans CJK collection whose letter shapes a pack's language reads: Japanese,
// Korean or Simplified Chinese (the three share code points but not shapes).
int CjkFaceOf(const std::string& pack);

} // namespace engine::render
