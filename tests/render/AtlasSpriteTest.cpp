// Sprite files that cannot be decoded (random bytes, a cut file, an empty one, a picture larger than
// the atlas) are drawn as a magenta and black checker, with one engine warning per sprite however
// often it is looked up; a good picture loads as before and a missing one stays the white block.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/EngineScope.h"
#include "engine/core/File.h"
#include "engine/core/Log.h"
#include "engine/render/Atlas.h"
#include "tests/engine/store/TempDirectory.h"

namespace {

using engine::render::Atlas;
using engine::render::AtlasRegion;

std::string Bytes(const std::vector<uint8_t>& b) {
    return std::string(b.begin(), b.end());
}

// The RGBA pixel at (i, j) inside a region.
const uint8_t* Pixel(const Atlas& atlas, const AtlasRegion& r, int i, int j) {
    const int x = static_cast<int>(r.uv.x * Atlas::kSize + 0.5f) + i;
    const int y = static_cast<int>(r.uv.y * Atlas::kSize + 0.5f) + j;
    return &atlas.pixels()[(static_cast<size_t>(y) * Atlas::kSize + static_cast<size_t>(x)) * 4];
}

// A PNG signature and header that claim a width x height picture, with no pixels after them.
std::string PngHeader(uint32_t width, uint32_t height) {
    std::string s = "\x89PNG\r\n\x1a\n";
    s += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            s += static_cast<char>((v >> shift) & 0xff);
    s += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
    return s;
}

TEST(AtlasSprite, ASpriteThatCannotBeDecodedIsACheckerWithOneWarning) {
    std::vector<uint8_t> good;
    ASSERT_TRUE(engine::ReadFileBytes(std::string(TB_SOURCE_DIR) + "/assets/sprites/ui_play.png", good));
    std::mt19937 random(20);
    std::string noise(4096, '\0');
    for (char& c : noise)
        c = static_cast<char>(random() & 0xff);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"random bytes", noise},
        {"random bytes after the signature", "\x89PNG\r\n\x1a\n" + noise},
        {"cut in the middle", Bytes(good).substr(0, good.size() / 2)},
        {"empty", ""},
        {"larger than the atlas", PngHeader(4096, 2048)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::EngineScope scope;
        engine::CaptureSink log;
        engine::Log::AddSink(&log);
        engine::testing::TempDirectory dir;
        std::ofstream(dir / "broken.png", std::ios::binary) << c.bytes;
        std::ofstream(dir / "fine.png", std::ios::binary) << Bytes(good);
        Atlas atlas;
        atlas.SetSpriteDirectory(dir.path());

        const AtlasRegion broken = atlas.Find("broken");
        EXPECT_EQ(atlas.Find("broken").uv, broken.uv);
        EXPECT_NE(broken.uv, atlas.white().uv);
        const uint8_t* magenta = Pixel(atlas, broken, 0, 0);
        const uint8_t* black = Pixel(atlas, broken, 4, 0);
        EXPECT_EQ(std::vector<uint8_t>(magenta, magenta + 4), (std::vector<uint8_t>{255, 0, 255, 255}));
        EXPECT_EQ(std::vector<uint8_t>(black, black + 4), (std::vector<uint8_t>{0, 0, 0, 255}));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(
            log.lines[0].rfind("[engine] warning: sprite " + (dir / "broken.png") + " is not a picture", 0),
            0u)
            << log.lines[0];
        EXPECT_NE(log.lines[0].find("drawn as a checker"), std::string::npos) << log.lines[0];

        // A good picture beside it loads as ever; a missing one is the white block; neither warns.
        const AtlasRegion fine = atlas.Find("fine");
        EXPECT_EQ(fine.size, engine::Vec2(96.0f, 96.0f));
        EXPECT_NE(fine.uv, broken.uv);
        EXPECT_EQ(atlas.Find("nothing_here").uv, atlas.white().uv);
        EXPECT_EQ(log.lines.size(), 1u);
        engine::Log::RemoveSink(&log);
    }
}

} // namespace
