// The font's two ways into the atlas (rasterised from the TrueType file, or read from its baked
// file) give the same text; a damaged baked file is refused without harm; the atlas reports the
// rows its writes touched, which is all the renderer uploads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include "engine/core/File.h"
#include "engine/render/Atlas.h"
#include "engine/render/BakedFont.h"
#include "engine/render/Font.h"
#include "tests/engine/store/TempDirectory.h"

namespace {

using engine::render::Atlas;
using engine::render::BakedFont;
using engine::render::Font;

std::string FontPath() {
    return std::string(TB_SOURCE_DIR) + "/assets/fonts/DejaVuSans-Bold.ttf";
}

BakedFont Baked() {
    std::vector<uint8_t> ttf;
    EXPECT_TRUE(engine::ReadFileBytes(FontPath(), ttf));
    BakedFont baked;
    std::string error;
    EXPECT_TRUE(engine::render::RasteriseFont(ttf, Font::kBakeSize, baked, error)) << error;
    return baked;
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

TEST(FontTest, BakedFileLaysOutTextLikeTheTrueTypeFile) {
    const BakedFont baked = Baked();
    ASSERT_EQ(baked.glyphs.size(), 95u); // printable ASCII
    EXPECT_EQ(baked.alpha.size(), static_cast<size_t>(baked.width) * baked.height);
    EXPECT_LT(baked.height, 200); // a strip, not a page of the atlas

    engine::testing::TempDirectory dir;
    Write(dir / "Face.glyphs", baked.Serialize());
    Atlas rasterisedAtlas, bakedAtlas;
    Font rasterised, fromFile;
    ASSERT_TRUE(rasterised.Add(baked, rasterisedAtlas));
    // Asked for the TrueType name, the font takes the baked file beside it.
    ASSERT_TRUE(fromFile.Load(dir / "Face.ttf", bakedAtlas));

    for (const char* text : {"LEVEL 12", "Tap to play\n+25%", "~{|}"}) {
        SCOPED_TRACE(text);
        std::vector<engine::render::GlyphQuad> a, b;
        engine::Vec2 sizeA, sizeB;
        rasterised.Layout(text, 30.0f, a, sizeA);
        fromFile.Layout(text, 30.0f, b, sizeB);
        EXPECT_EQ(sizeA, sizeB);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].min, b[i].min);
            EXPECT_EQ(a[i].max, b[i].max);
            EXPECT_EQ(a[i].uv, b[i].uv);
        }
        EXPECT_FLOAT_EQ(rasterised.Measure(text, 30.0f), fromFile.Measure(text, 30.0f));
    }
    EXPECT_EQ(rasterisedAtlas.pixels(), bakedAtlas.pixels());

    // The game's own font, however the build provides it (baked with the letters of every language
    // beside ASCII, or rasterised), lays out ASCII text the same.
    Atlas gameAtlas;
    Font game;
    ASSERT_TRUE(game.Load(FontPath(), gameAtlas));
    for (const char* text : {"LEVEL 12", "Tap to play\n+25%", "~{|}"}) {
        SCOPED_TRACE(text);
        std::vector<engine::render::GlyphQuad> a, b;
        engine::Vec2 sizeA, sizeB;
        rasterised.Layout(text, 30.0f, a, sizeA);
        game.Layout(text, 30.0f, b, sizeB);
        EXPECT_EQ(sizeA, sizeB);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].min, b[i].min);
            EXPECT_EQ(a[i].max, b[i].max);
        }
    }
}

TEST(FontTest, DamagedBakedFilesAreRefused) {
    const std::vector<uint8_t> good = Baked().Serialize();
    const size_t header = 26, glyphs = 95 * 32;
    auto setF32 = [](std::vector<uint8_t>& b, size_t at, float v) { std::memcpy(b.data() + at, &v, 4); };
    auto setU16 = [](std::vector<uint8_t>& b, size_t at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); };
    const struct {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"another format", [](auto& b) { b[0] = 'X'; }},
        {"header cut short", [](auto& b) { b.resize(20); }},
        {"glyphs cut short", [&](auto& b) { b.resize(header + glyphs / 2); }},
        {"bitmap cut short", [](auto& b) { b.pop_back(); }},
        {"size not a number", [&](auto& b) { setF32(b, 8, std::nanf("")); }},
        {"glyph box past the bitmap", [&](auto& b) { setU16(b, header + 4 + 6, 60000); }},
        {"glyph box inside out", [&](auto& b) { setU16(b, header + 4, 3000); }},
        {"glyph advance infinite", [&](auto& b) { setF32(b, header + 28, INFINITY); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        BakedFont out;
        std::string error;
        EXPECT_FALSE(BakedFont::Parse(bytes.data(), bytes.size(), out, error));
        EXPECT_FALSE(error.empty());
    }
    BakedFont out;
    std::string error;
    EXPECT_TRUE(BakedFont::Parse(good.data(), good.size(), out, error)) << error;
}

TEST(FontTest, MissingOrUnreadableFontLeavesTextEmpty) {
    engine::testing::TempDirectory dir;
    Write(dir / "junk.ttf", {1, 2, 3, 4});
    for (const std::string& path : {dir / "absent.ttf", dir / "junk.ttf"}) {
        Atlas atlas;
        Font font;
        EXPECT_FALSE(font.Load(path, atlas)) << path;
        EXPECT_FALSE(font.loaded());
        std::vector<engine::render::GlyphQuad> quads;
        engine::Vec2 size;
        font.Layout("abc", 20.0f, quads, size);
        EXPECT_TRUE(quads.empty());
    }
}

TEST(AtlasTest, ChangedRowsCoverEveryWriteAndNothingElse) {
    Atlas atlas;
    // Built-in shapes first: every row there is, nothing below.
    const engine::render::AtlasRows first = atlas.TakeChangedRows();
    EXPECT_EQ(first.begin, 0);
    EXPECT_EQ(first.end, atlas.usedHeight());
    EXPECT_LT(atlas.usedHeight(), Atlas::kSize);
    EXPECT_TRUE(atlas.TakeChangedRows().empty());

    atlas.SetPixel(5, 3, 1, 2, 3, 4);
    const engine::render::AtlasRows one = atlas.TakeChangedRows();
    EXPECT_EQ(one.begin, 3);
    EXPECT_EQ(one.end, 4);

    // A block reaching below the used rows grows the atlas: the new rows are changed (they are
    // blank, not yet uploaded), the old ones only where written.
    const int before = atlas.usedHeight();
    int x = 0, y = 0;
    ASSERT_TRUE(atlas.Allocate(Atlas::kSize - 8, 100, x, y));
    EXPECT_GE(y, before - 64);
    EXPECT_GE(atlas.usedHeight(), y + 100);
    atlas.SetPixel(x, y + 99, 255, 255, 255, 255);
    const engine::render::AtlasRows grown = atlas.TakeChangedRows();
    EXPECT_EQ(grown.begin, before);
    EXPECT_EQ(grown.end, atlas.usedHeight());
    EXPECT_EQ(atlas.pixels()[(static_cast<size_t>(y + 99) * Atlas::kSize + x) * 4 + 3], 255);
}

} // namespace
