// Bakes fonts into the glyph files the game loads without rasterising (BakedFont):
//     tb_font_bake FONT.ttf OUT.glyphs
//         printable ASCII of FONT
//     tb_font_bake --strings DIR --font FONT.ttf --cjk CJK.ttc --out OUTDIR
//         what the string tables in DIR need (GlyphPlan): the shipped glyphs from FONT (with the own
//         names of the pack languages from CJK) into OUTDIR/<FONT's name>.glyphs, and each glyph
//         pack from CJK's face for its language into OUTDIR/glyphs-<pack>.glyphs, their coverage
//         in sixteen levels. A letter a font lacks fails the bake, naming it.
// The desktop and the web build run it at build time; the web build ships only the baked files.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/File.h"
#include "engine/locale/StringTableFile.h"
#include "engine/render/BakedFont.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphPlan.h"

namespace {

bool Write(const std::string& path, const engine::render::BakedFont& baked) {
    const std::vector<uint8_t> bytes = baked.Serialize();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    bool ok = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (out) ok = std::fclose(out) == 0 && ok;
    if (!ok) std::fprintf(stderr, "tb_font_bake: cannot write %s\n", path.c_str());
    return ok;
}

bool Read(const std::string& path, std::vector<uint8_t>& bytes) {
    if (engine::ReadFileBytes(path, bytes, size_t{64} << 20)) return true;
    std::fprintf(stderr, "tb_font_bake: cannot read %s\n", path.c_str());
    return false;
}

std::string Hex(uint32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

bool Bake(const std::vector<uint8_t>& metrics, const std::vector<engine::render::GlyphSource>& sources,
          const std::string& path) {
    engine::render::BakedFont baked;
    std::string error;
    std::vector<uint32_t> missing;
    if (!engine::render::RasteriseGlyphs(metrics, sources, engine::render::Font::kBakeSize, baked, error,
                                         &missing)) {
        std::fprintf(stderr, "tb_font_bake: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    if (!missing.empty()) {
        std::string list;
        for (uint32_t cp : missing)
            list += " " + Hex(cp);
        std::fprintf(stderr, "tb_font_bake: %s: the fonts have no glyph for%s\n", path.c_str(), list.c_str());
        return false;
    }
    // Sixteen levels of coverage are as smooth as 256 once the letters are scaled and filtered, and
    // the file compresses to about two thirds (it is part of the web build's first load).
    for (uint8_t& a : baked.alpha)
        a = static_cast<uint8_t>(std::min(255, (a + 8) / 17 * 17));
    return Write(path, baked);
}

int BakeTables(const std::string& dir, const std::string& fontPath, const std::string& cjkPath,
               const std::string& outDir) {
    std::vector<std::string> languages;
    std::string error;
    if (!engine::ReadLanguageList(dir + "/languages.json", languages, error)) {
        std::fprintf(stderr, "tb_font_bake: %s\n", error.c_str());
        return 1;
    }
    std::vector<engine::locale::StringTable> tables(languages.size());
    for (size_t k = 0; k < languages.size(); ++k)
        if (!engine::ReadStringTable(dir + "/" + languages[k] + ".json", languages[k], tables[k], error)) {
            std::fprintf(stderr, "tb_font_bake: %s\n", error.c_str());
            return 1;
        }
    const engine::render::GlyphPlan plan = engine::render::PlanGlyphs(tables);
    std::vector<uint8_t> font, cjk;
    if (!Read(fontPath, font) || (!plan.packs.empty() && !Read(cjkPath, cjk))) return 1;

    std::vector<engine::render::GlyphSource> shipped = {{&font, 0, plan.shipped}};
    for (const engine::render::GlyphPackPlan& pack : plan.packs)
        shipped.push_back({&cjk, engine::render::CjkFaceOf(pack.name), pack.nameCodepoints});
    const std::string stem = std::filesystem::path(fontPath).stem().string();
    if (!Bake(font, shipped, outDir + "/" + stem + ".glyphs")) return 1;
    for (const engine::render::GlyphPackPlan& pack : plan.packs)
        if (!Bake(font, {{&cjk, engine::render::CjkFaceOf(pack.name), pack.codepoints}},
                  outDir + "/" + engine::render::GlyphPackFile(pack.name)))
            return 1;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 8 && args[0] == "--strings" && args[2] == "--font" && args[4] == "--cjk" &&
        args[6] == "--out")
        return BakeTables(args[1], args[3], args[5], args[7]);
    if (args.size() != 2) {
        std::fprintf(stderr,
                     "usage: tb_font_bake FONT.ttf OUT.glyphs\n"
                     "       tb_font_bake --strings DIR --font FONT.ttf --cjk CJK.ttc --out OUTDIR\n");
        return 2;
    }
    std::vector<uint8_t> ttf;
    if (!Read(args[0], ttf)) return 1;
    engine::render::BakedFont baked;
    std::string error;
    if (!engine::render::RasteriseFont(ttf, engine::render::Font::kBakeSize, baked, error)) {
        std::fprintf(stderr, "tb_font_bake: %s: %s\n", args[0].c_str(), error.c_str());
        return 1;
    }
    return Write(args[1], baked) ? 0 : 1;
}
