// A font's glyphs already rasterised: one alpha bitmap, the metrics of each code point in it and
// the font's line metrics, all at bakeSize pixels. The web build ships fonts in this form (made at
// build time by tools/font_bake), so a phone neither downloads the TrueType file nor rasterises it.
//
// File layout, little-endian: the 8 bytes "TBGLYPH1"; f32 bakeSize, ascent, lineHeight; u16 width,
// height, glyph count; per glyph u32 code point, u16 x0, y0, x1, y1 (bitmap pixels, exclusive end),
// f32 xoff, yoff, xoff2, yoff2, advance; then width x height alpha bytes, rows top to bottom.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

struct BakedGlyph {
    uint32_t codepoint = 0;
    uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0; // the glyph's box in the bitmap
    float xoff = 0.0f, yoff = 0.0f;          // box corners relative to the pen, pixels,
    float xoff2 = 0.0f, yoff2 = 0.0f;        // y down from the baseline
    float advance = 0.0f;                    // pen advance, pixels
};

struct BakedFont {
    float bakeSize = 0.0f;
    float ascent = 0.0f, lineHeight = 0.0f;
    int width = 0, height = 0;
    std::vector<BakedGlyph> glyphs;
    std::vector<uint8_t> alpha; // width x height

    static constexpr char kMagic[8] = {'T', 'B', 'G', 'L', 'Y', 'P', 'H', '1'};

    static bool IsBaked(const uint8_t* bytes, size_t size);
    std::vector<uint8_t> Serialize() const;
    // False (with what is wrong) for a truncated or inconsistent file; out is then unspecified.
    static bool Parse(const uint8_t* bytes, size_t size, BakedFont& out, std::string& error);
};

// Glyphs to rasterise from one font: its bytes, the face of a collection (".ttc"), the code points.
struct GlyphSource {
    const std::vector<uint8_t>* font = nullptr;
    int face = 0;
    std::vector<uint32_t> codepoints;
};

// Rasterises the printable ASCII code points of a TrueType font at pixelSize. Not part of the web
// build, which only reads baked fonts.
bool RasteriseFont(const std::vector<uint8_t>& ttf, float pixelSize, BakedFont& out, std::string& error);
// Rasterises the sources' glyphs into one baked font whose line metrics are those of `metrics` at
// pixelSize; every source is drawn at the same em size as `metrics`, so letters of another script
// sit beside its own at a matching size. A code point a source's font lacks is left out and listed
// in *missing when given.
bool RasteriseGlyphs(const std::vector<uint8_t>& metrics, const std::vector<GlyphSource>& sources,
                     float pixelSize, BakedFont& out, std::string& error,
                     std::vector<uint32_t>* missing = nullptr);

} // namespace engine::render
