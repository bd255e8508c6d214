// A font's glyphs in the shared atlas, and the text layout that turns a string into positioned
// glyph quads at any pixel size. The glyphs come baked (BakedFont) when the font has a baked file
// beside it or is one; otherwise the TrueType file is rasterised at load (printable ASCII). Glyph
// packs (the letters of a language the shipped glyphs lack, baked the same way) join the font
// when that language is chosen; a code point neither has shows as '?'.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Utf8.h"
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
    // A glyph pack's glyphs join the loaded font (those it has already stay); false, with a warning
    // as for Load, when the font is not loaded or the atlas is full.
    bool AddPack(const BakedFont& pack, Atlas& atlas, std::string* warning = nullptr);
    // AddPack of a baked file.
    bool LoadPack(const std::string& path, Atlas& atlas, std::string* warning = nullptr);
    bool loaded() const { return loaded_; }
    bool Has(uint32_t codepoint) const;

    // Lays out UTF-8 text at pixelSize; lines split at '\n'. Returns the glyphs; size receives the
    // bounding width and height of the text (height = lines x line height).
    void Layout(std::string_view text, float pixelSize, std::vector<GlyphQuad>& out, Vec2& size) const;
    float Measure(std::string_view text, float pixelSize) const;
    // The size text is drawn at in a box: pixelSize, or smaller so that it fits the box's width (and
    // its height when fitHeight), with 5 % of slack, but never below minSize.
    float FitSize(std::string_view text, float pixelSize, float minSize, Vec2 box, bool fitHeight) const;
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

    bool Place(const BakedFont& baked, Atlas& atlas, float scale, bool replace, std::string* warning);

    std::vector<Glyph> glyphs_;                // by code point, 0..255
    std::unordered_map<uint32_t, Glyph> more_; // the code points above 255
    float bakeSize_ = kBakeSize;
    float ascent_ = 0.0f, lineHeight_ = 0.0f;
    bool loaded_ = false;
};

using engine::NextCodepoint;

} // namespace engine::render
