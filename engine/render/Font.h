// A TrueType font baked into the shared atlas with stb_truetype (printable ASCII and Latin-1), and
// the text layout that turns a string into positioned glyph quads at any pixel size.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Atlas.h"

namespace engine::render {

struct GlyphQuad {
    Vec2 min, max; // pixels relative to the layout origin (baseline left of the first line), y down
    Vec4 uv;
};

class Font {
public:
    static constexpr float kBakeSize = 48.0f;

    // Reads the file and bakes it into the atlas; false (with a log warning) on failure.
    bool Load(const std::string& path, Atlas& atlas);
    bool loaded() const { return loaded_; }

    // Lays out UTF-8 text at pixelSize; lines split at '\n'. Returns the glyphs; size receives the
    // bounding width and height of the text (height = lines x line height).
    void Layout(std::string_view text, float pixelSize, std::vector<GlyphQuad>& out, Vec2& size) const;
    float Measure(std::string_view text, float pixelSize) const;
    // Distance from the top of a line to its baseline, and line advance, at pixelSize.
    float ascent(float pixelSize) const { return ascent_ * pixelSize / kBakeSize; }
    float lineHeight(float pixelSize) const { return lineHeight_ * pixelSize / kBakeSize; }

private:
    struct Glyph {
        Vec2 offsetMin{0.0f}, offsetMax{0.0f}; // at bake size, relative to the pen
        Vec4 uv{0.0f};
        float advance = 0.0f;
        bool present = false;
    };
    const Glyph* Find(uint32_t codepoint) const;

    std::vector<Glyph> glyphs_; // codepoints 32..255
    float ascent_ = 0.0f, lineHeight_ = 0.0f;
    bool loaded_ = false;
};

// Next code point of a UTF-8 string (invalid bytes become '?').
uint32_t NextCodepoint(std::string_view text, size_t& i);

} // namespace engine::render
