// A font's glyphs in the shared atlas (printable ASCII), and the text layout that turns a string
// into positioned glyph quads at any pixel size. The glyphs come baked (BakedFont) when the font
// has a baked file beside it or is one; otherwise the TrueType file is rasterised at load.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Atlas.h"
#include "engine/render/BakedFont.h"

namespace engine::render {

struct GlyphQuad {
    Vec2 min, max; // pixels relative to the layout origin (baseline left of the first line), y down
    Vec4 uv;
};

class Font {
public:
    // The pixel size a TrueType file is rasterised at (baked files carry their own).
    static constexpr float kBakeSize = 48.0f;

    // Puts the font at path into the atlas: a baked stand-in for a ".ttf" when there is one (the
    // same name with ".glyphs", in the folder the build bakes fonts into or beside the font), else
    // the file itself, baked or TrueType. False on failure, with a log warning, or with the
    // warning's text in *warning when given (for a caller that logs it later, in its own order).
    bool Load(const std::string& path, Atlas& atlas, std::string* warning = nullptr);
    // The baked glyphs into the atlas; false (with a warning as for Load) when the atlas is full.
    bool Add(const BakedFont& baked, Atlas& atlas, std::string* warning = nullptr);
    bool loaded() const { return loaded_; }

    // Lays out UTF-8 text at pixelSize; lines split at '\n'. Returns the glyphs; size receives the
    // bounding width and height of the text (height = lines x line height).
    void Layout(std::string_view text, float pixelSize, std::vector<GlyphQuad>& out, Vec2& size) const;
    float Measure(std::string_view text, float pixelSize) const;
    // Distance from the top of a line to its baseline, and line advance, at pixelSize.
    float ascent(float pixelSize) const { return ascent_ * pixelSize / bakeSize_; }
    float lineHeight(float pixelSize) const { return lineHeight_ * pixelSize / bakeSize_; }

private:
    struct Glyph {
        Vec2 offsetMin{0.0f}, offsetMax{0.0f}; // at bake size, relative to the pen
        Vec4 uv{0.0f};
        float advance = 0.0f;
        bool present = false;
    };
    const Glyph* Find(uint32_t codepoint) const;

    std::vector<Glyph> glyphs_; // by code point, 0..255
    float bakeSize_ = kBakeSize;
    float ascent_ = 0.0f, lineHeight_ = 0.0f;
    bool loaded_ = false;
};

// Next code point of a UTF-8 string (invalid bytes become '?').
uint32_t NextCodepoint(std::string_view text, size_t& i);

} // namespace engine::render
