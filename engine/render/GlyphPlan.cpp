/*
 * Collects the code points of string tables in sorted sets, free of duplicates, and splits them
 * into shipped glyphs and packs. PlanGlyphs goes through the tables twice, because the shipped set
 * must be complete before a pack can leave out what it holds, whatever order the tables come in.
 */
#include "engine/render/GlyphPlan.h"

#include <algorithm>
#include <set>

#include "engine/core/Utf8.h"

namespace engine::render {
namespace {

void AddText(std::string_view text, std::set<uint32_t>& out) {
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = NextCodepoint(text, i);
        if (cp != '\n') out.insert(cp);
    }
}

} // namespace

std::vector<uint32_t> CodepointsOf(const locale::StringTable& table) {
    std::set<uint32_t> all;
    for (const auto& [id, entry] : table.entries) {
        AddText(entry.text, all);
        for (const auto& [category, text] : entry.plural)
            AddText(text, all);
    }
    AddText(table.group, all);
    AddText(table.percent, all);
    // PlanGlyphs still ships the braces through its ASCII range, 32 to 126.
    all.erase('{');
    all.erase('}');
    // Digits go in even when no text spells them out.
    for (char digit = '0'; digit <= '9'; ++digit)
        all.insert(static_cast<uint32_t>(digit));
    return {all.begin(), all.end()};
}

GlyphPlan PlanGlyphs(const std::vector<locale::StringTable>& tables) {
    std::set<uint32_t> shipped;
    for (uint32_t cp = 32; cp < 127; ++cp)
        shipped.insert(cp);
    for (const locale::StringTable& t : tables) {
        if (!t.glyphPack.empty()) continue;
        for (uint32_t cp : CodepointsOf(t))
            shipped.insert(cp);
        AddText(t.name, shipped);
    }
    GlyphPlan plan;
    plan.shipped.assign(shipped.begin(), shipped.end());
    for (const locale::StringTable& t : tables) {
        if (t.glyphPack.empty()) continue;
        GlyphPackPlan pack;
        pack.name = t.glyphPack;
        for (uint32_t cp : CodepointsOf(t))
            if (!shipped.count(cp)) pack.codepoints.push_back(cp);
        // CodepointsOf does not read the table's name, so its letters are gathered here; a letter
        // may stand in both lists.
        std::set<uint32_t> name;
        AddText(t.name, name);
        for (uint32_t cp : name)
            if (!shipped.count(cp)) pack.nameCodepoints.push_back(cp);
        plan.packs.push_back(std::move(pack));
    }
    return plan;
}

std::string GlyphPackFile(const std::string& pack) {
    return "glyphs-" + pack + ".glyphs";
}

int CjkFaceOf(const std::string& pack) {
    if (pack == "ja") return 0;
    if (pack == "ko") return 1;
    // Any other pack name lands here too.
    return 2; // Simplified Chinese
}

} // namespace engine::render
