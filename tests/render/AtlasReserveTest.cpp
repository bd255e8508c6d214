// An atlas made with its rows reserved (the desktop's, which bakes its font on one thread while the
// window opens on another) holds exactly what an atlas without the reserve holds, built-in shapes
// included, and its pixels never move while blocks grow it down to the reserved rows.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/render/Atlas.h"

namespace {

using engine::render::Atlas;

// Fills the atlas with 100 x 90 blocks down to about `rows`, each block's pixels set to its number.
void Grow(Atlas& atlas, int rows) {
    for (int n = 0; atlas.usedHeight() < rows; ++n) {
        int x = 0, y = 0;
        ASSERT_TRUE(atlas.Allocate(100, 90, x, y)) << "block " << n;
        for (int j = 0; j < 90; j += 7)
            for (int i = 0; i < 100; i += 9)
                atlas.SetPixel(x + i, y + j, static_cast<uint8_t>(n), static_cast<uint8_t>(i),
                               static_cast<uint8_t>(j), 255);
    }
}

TEST(AtlasReserve, ReservedRowsHoldTheSamePixelsAndNeverMove) {
    Atlas plain;
    Atlas reserved(Atlas::kSize);
    const uint8_t* start = reserved.pixels().data();
    EXPECT_EQ(plain.pixels(), reserved.pixels()); // the built-in shapes, drawn into the reserve
    Grow(plain, 1500);
    Grow(reserved, 1500);
    EXPECT_EQ(reserved.pixels().data(), start);
    EXPECT_EQ(plain.usedHeight(), reserved.usedHeight());
    EXPECT_EQ(plain.pixels(), reserved.pixels());
    EXPECT_EQ(plain.Find("circle").uv, reserved.Find("circle").uv);
}

TEST(AtlasReserve, AReserveBeyondTheTextureIsTheTexture) {
    Atlas huge(Atlas::kSize * 4);
    const uint8_t* start = huge.pixels().data();
    Grow(huge, Atlas::kSize - 100);
    EXPECT_EQ(huge.pixels().data(), start);
}

} // namespace
