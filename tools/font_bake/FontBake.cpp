// Bakes a TrueType font into the glyph file the game loads without rasterising (BakedFont):
//     tb_font_bake FONT.ttf OUT.glyphs
// The web build runs it at build time and ships only the baked file.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/File.h"
#include "engine/render/BakedFont.h"
#include "engine/render/Font.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tb_font_bake FONT.ttf OUT.glyphs\n");
        return 2;
    }
    std::vector<uint8_t> ttf;
    if (!engine::ReadFileBytes(argv[1], ttf)) {
        std::fprintf(stderr, "tb_font_bake: cannot read %s\n", argv[1]);
        return 1;
    }
    engine::render::BakedFont baked;
    std::string error;
    if (!engine::render::RasteriseFont(ttf, engine::render::Font::kBakeSize, baked, error)) {
        std::fprintf(stderr, "tb_font_bake: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const std::vector<uint8_t> bytes = baked.Serialize();
    std::FILE* out = std::fopen(argv[2], "wb");
    bool ok = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (out) ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "tb_font_bake: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
