// TrueType rasterising with stb_truetype's packer: 2x horizontal oversampling for sharp small
// text, every glyph in one strip as wide as the atlas and only as tall as the glyphs need.
#include "engine/render/Atlas.h"
#include "engine/render/BakedFont.h"

#include <algorithm>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STBTT_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine::render {
namespace {

// Printable ASCII: every text the game shows is written in it.
constexpr int kFirst = 32, kCount = 95;
// The packing canvas. The width stays fixed, while the height is only a limit that gets trimmed to
// the rows in use once packing is done.
constexpr int kStripWidth = Atlas::kSize - 4, kMaxStripHeight = 512;

} // namespace

bool RasteriseFont(const std::vector<uint8_t>& ttf, float pixelSize, BakedFont& out, std::string& error) {
    stbtt_fontinfo info;
    // The offset lookup reads the header bytes, so an empty file is turned away first. Index 0
    // picks the first font if the file is a collection.
    const int offset = ttf.empty() ? -1 : stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) {
        error = "not a TrueType font";
        return false;
    }
    std::vector<uint8_t> bitmap(static_cast<size_t>(kStripWidth) * kMaxStripHeight, 0);
    stbtt_pack_context pc;
    // Stride 0 means rows follow each other without gaps, which the trimming at the end relies on.
    // The padding of 1 keeps neighbouring glyphs apart when the texture is filtered.
    if (!stbtt_PackBegin(&pc, bitmap.data(), kStripWidth, kMaxStripHeight, 0, 1, nullptr)) {
        error = "cannot start packing glyphs";
        return false;
    }
    // Doubles the horizontal texels of each glyph box, while the offsets and advance stay in
    // unsampled pixels, so layout is unaffected.
    stbtt_PackSetOversampling(&pc, 2, 1);
    stbtt_packedchar packed[kCount];
    const bool ok = stbtt_PackFontRange(&pc, ttf.data(), 0, pixelSize, kFirst, kCount, packed) != 0;
    // Ends the packing before the result is tested, so the packer's memory is released on failure
    // too.
    stbtt_PackEnd(&pc);
    if (!ok) {
        error = "glyphs do not fit the strip";
        return false;
    }

    const float scale = stbtt_ScaleForPixelHeight(&info, pixelSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    out = BakedFont{};
    out.bakeSize = pixelSize;
    out.ascent = static_cast<float>(asc) * scale;
    // desc is negative below the baseline, so subtracting it adds height. With asc 1900, desc
    // -500, gap 100 and size 48, scale is 48 / 2400 = 0.02, ascent 38 and line height 50.
    out.lineHeight = static_cast<float>(asc - desc + gap) * scale;
    out.width = kStripWidth;
    for (int k = 0; k < kCount; ++k) {
        const stbtt_packedchar& p = packed[k];
        out.glyphs.push_back({static_cast<uint32_t>(kFirst + k), p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff,
                              p.xoff2, p.yoff2, p.xadvance});
        out.height = std::max<int>(out.height, p.y1);
    }
    // Rows are stored top to bottom, so keeping the first width * height bytes cuts off just the
    // unused rows below the lowest glyph.
    out.alpha.assign(bitmap.begin(), bitmap.begin() + static_cast<std::ptrdiff_t>(out.width) * out.height);
    return true;
}

} // namespace engine::render
