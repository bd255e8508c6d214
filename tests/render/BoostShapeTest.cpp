// The five boosts are told apart by the outline of their tile as well as by colour and glyph: the
// gate pictures' silhouettes (their opaque pixels, as the atlas holds them) differ pairwise, so a
// player who cannot tell the colours apart still sees five shapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Atlas.h"

namespace {

using engine::render::Atlas;

std::vector<bool> Silhouette(Atlas& atlas, const std::string& name, int& w, int& h) {
    const engine::render::AtlasRegion& r = atlas.Find(name);
    const int x0 = static_cast<int>(r.uv.x * Atlas::kSize + 0.5f),
              y0 = static_cast<int>(r.uv.y * Atlas::kSize + 0.5f);
    w = static_cast<int>(r.size.x);
    h = static_cast<int>(r.size.y);
    std::vector<bool> mask(static_cast<size_t>(w) * h);
    const std::vector<uint8_t>& px = atlas.pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mask[static_cast<size_t>(y) * w + x] =
                px[(static_cast<size_t>(y0 + y) * Atlas::kSize + static_cast<size_t>(x0 + x)) * 4 + 3] > 160;
    return mask;
}

TEST(BoostShapeTest, EveryBoostTileHasAnOutlineOfItsOwn) {
    Atlas atlas;
    atlas.SetSpriteDirectory(std::string(TB_SOURCE_DIR) + "/assets/sprites");
    const char* const kTiles[] = {"gate_damage", "gate_range", "gate_income", "gate_dual_shot",
                                  "gate_spread_shot"};
    std::vector<std::vector<bool>> masks;
    int w0 = 0, h0 = 0;
    for (const char* tile : kTiles) {
        int w = 0, h = 0;
        masks.push_back(Silhouette(atlas, tile, w, h));
        ASSERT_GT(w, 0) << tile << " is not a sprite";
        if (w0 == 0) w0 = w, h0 = h;
        ASSERT_EQ(w, w0) << tile;
        ASSERT_EQ(h, h0) << tile;
    }
    // Intersection over union of two silhouettes: 1 for the same outline. The glyphs are white and
    // opaque too, so a shared outline with different glyphs would still come out near 1.
    for (size_t i = 0; i < masks.size(); ++i)
        for (size_t j = i + 1; j < masks.size(); ++j) {
            size_t both = 0, either = 0;
            for (size_t k = 0; k < masks[i].size(); ++k) {
                both += masks[i][k] && masks[j][k];
                either += masks[i][k] || masks[j][k];
            }
            EXPECT_LT(static_cast<double>(both) / static_cast<double>(either), 0.93)
                << kTiles[i] << " and " << kTiles[j];
        }
}

} // namespace
