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

// Printable ASCII: numbers, punctuation and the English texts.
constexpr int kFirst = 32, kCount = 95;
// The height is only the ceiling of the working bitmap; the finished strip is cut to the rows the
// glyphs reach.
constexpr int kStripWidth = Atlas::kSize - 4, kMaxStripHeight = 2048;

// An empty buffer or a face index the file lacks yields a negative offset, so stbtt_InitFont never
// sees it. On success info points into bytes, which must outlive it.
bool InitFace(const std::vector<uint8_t>& bytes, int face, stbtt_fontinfo& info) {
    const int offset = bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes.data(), face);
    return offset >= 0 && stbtt_InitFont(&info, bytes.data(), offset) != 0;
}

} // namespace

bool RasteriseFont(const std::vector<uint8_t>& ttf, float pixelSize, BakedFont& out, std::string& error) {
    GlyphSource ascii{&ttf, 0, {}};
    for (int k = 0; k < kCount; ++k)
        ascii.codepoints.push_back(static_cast<uint32_t>(kFirst + k));
    return RasteriseGlyphs(ttf, {ascii}, pixelSize, out, error);
}

// The metrics font alone sets the scale, ascent and line height; the sources supply the glyphs,
// appended in source order. A codepoint its source lacks goes to missing and is no failure. A
// false return after out is reset can leave metrics and some glyphs in it, but no alpha.
bool RasteriseGlyphs(const std::vector<uint8_t>& metrics, const std::vector<GlyphSource>& sources,
                     float pixelSize, BakedFont& out, std::string& error, std::vector<uint32_t>* missing) {
    stbtt_fontinfo info;
    if (!InitFace(metrics, 0, info)) {
        error = "not a TrueType font";
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelSize);
    // Converts the ascent-to-descent height into an em size. With 1000 units per em, ascent 900,
    // descent -300 and pixelSize 24, scale is 24 / 1200 = 0.02 and emPixels is 20.
    const float emPixels = scale / stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    out = BakedFont{};
    out.bakeSize = pixelSize;
    out.ascent = static_cast<float>(asc) * scale;
    out.lineHeight = static_cast<float>(asc - desc + gap) * scale;
    out.width = kStripWidth;

    std::vector<uint8_t> bitmap(static_cast<size_t>(kStripWidth) * kMaxStripHeight, 0);
    stbtt_pack_context pc;
    // Stride 0 means rows lie kStripWidth bytes apart with no gap, which the final crop relies on;
    // the 1 is the padding between glyphs.
    if (!stbtt_PackBegin(&pc, bitmap.data(), kStripWidth, kMaxStripHeight, 0, 1, nullptr)) {
        error = "cannot start packing glyphs";
        return false;
    }
    stbtt_PackSetOversampling(&pc, 2, 1);
    // Errors in the loop break out instead of returning, so that stbtt_PackEnd still frees the
    // packer's memory.
    bool ok = true;
    for (const GlyphSource& source : sources) {
        stbtt_fontinfo face;
        if (!source.font || !InitFace(*source.font, source.face, face)) {
            error = "not a TrueType font (face " + std::to_string(source.face) + ")";
            ok = false;
            break;
        }
        std::vector<int> present;
        for (uint32_t cp : source.codepoints) {
            // Glyph index 0 means the font has no such character. The space is kept regardless,
            // for its advance.
            if (stbtt_FindGlyphIndex(&face, static_cast<int>(cp)) != 0 || cp == ' ')
                present.push_back(static_cast<int>(cp));
            else if (missing)
                missing->push_back(cp);
        }
        if (present.empty()) continue;
        std::vector<stbtt_packedchar> packed(present.size());
        stbtt_pack_range range{};
        // STBTT_POINT_SIZE negates the size, which makes stb_truetype scale by the em; a positive
        // size would fit each face's own ascent and descent, so mixed faces would differ in scale.
        range.font_size = STBTT_POINT_SIZE(emPixels);
        range.array_of_unicode_codepoints = present.data();
        range.num_chars = static_cast<int>(present.size());
        range.chardata_for_range = packed.data();
        if (!stbtt_PackFontRanges(&pc, source.font->data(), source.face, &range, 1)) {
            error = "glyphs do not fit the strip";
            ok = false;
            break;
        }
        for (size_t k = 0; k < present.size(); ++k) {
            const stbtt_packedchar& p = packed[k];
            // packed runs parallel to present, hence the shared index.
            out.glyphs.push_back({static_cast<uint32_t>(present[k]), p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff,
                                  p.xoff2, p.yoff2, p.xadvance});
            out.height = std::max<int>(out.height, p.y1);
        }
    }
    stbtt_PackEnd(&pc);
    if (!ok) return false;
    out.alpha.assign(bitmap.begin(), bitmap.begin() + static_cast<std::ptrdiff_t>(out.width) * out.height);
    return true;
}

} // namespace engine::render
