// Loading a font's glyphs into the atlas and the left-to-right layout with kerning-free advances.
#include "engine/render/Font.h"

#include "engine/core/File.h"
#include "engine/core/Log.h"

namespace engine::render {

uint32_t NextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // A stray continuation byte, or a sequence cut off by the end of the string, uses up one byte,
    // so a loop over the text still moves forward.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + 0) {
        ++i;
        return '?';
    }
    // The mask keeps the lead byte's payload: five bits for two-byte sequences, four for three,
    // three for four. For C3 A9 it leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = c & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        uint8_t b = byte(i + static_cast<size_t>(k));
        // Only the lead byte is skipped here, so the byte that broke the sequence is decoded
        // afresh: C3 followed by 'A' gives '?' and then 'A'.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return '?';
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

namespace {

// The baked files that stand in for a TrueType file "DIR/<name>.ttf": "<name>.glyphs" in the
// folder the build bakes fonts into (when it does), then "DIR/<name>.glyphs".
std::vector<std::string> BakedStandIns(const std::string& path) {
    const std::string ttf = ".ttf";
    // The suffix match is case-sensitive, and a path that is nothing but ".ttf" has no stem; both
    // cases leave Load with the path itself.
    if (path.size() <= ttf.size() || path.compare(path.size() - ttf.size(), ttf.size(), ttf) != 0) return {};
    const std::string stem = path.substr(0, path.size() - ttf.size());
    std::vector<std::string> standIns;
#ifdef TB_BAKED_FONTS
    const size_t slash = stem.find_last_of('/');
    standIns.push_back(std::string(TB_BAKED_FONTS) + "/" +
                       stem.substr(slash == std::string::npos ? 0 : slash + 1) + ".glyphs");
#endif
    standIns.push_back(stem + ".glyphs");
    return standIns;
}

bool ReadFont(const std::string& path, BakedFont& baked, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) {
        error = "font not found: " + path;
        return false;
    }
    if (BakedFont::IsBaked(bytes.data(), bytes.size())) {
        if (BakedFont::Parse(bytes.data(), bytes.size(), baked, error)) return true;
        error = path + ": " + error;
        return false;
    }
#ifdef __EMSCRIPTEN__
    // The web build carries no rasteriser: its fonts are baked when it is built.
    error = "not a baked font: " + path;
    return false;
#else
    if (RasteriseFont(bytes, Font::kBakeSize, baked, error)) return true;
    error = path + ": " + error;
    return false;
#endif
}

// Logs text, or hands it to the caller that asked to log it itself; false either way.
bool Warn(const std::string& text, std::string* warning) {
    if (warning)
        *warning = text;
    else
        Log::Warn(text);
    return false;
}

} // namespace

bool Font::Load(const std::string& path, Atlas& atlas, std::string* warning) {
    BakedFont baked;
    std::string error;
    for (const std::string& standIn : BakedStandIns(path))
        if (ReadFont(standIn, baked, error)) return Add(baked, atlas, warning);
    if (!ReadFont(path, baked, error)) return Warn(error, warning);
    return Add(baked, atlas, warning);
}

bool Font::Add(const BakedFont& baked, Atlas& atlas, std::string* warning) {
    const int w = baked.width, h = baked.height;
    // The copy below indexes alpha by width and height, so a mismatch has to stop here, before
    // atlas space is taken.
    if (baked.alpha.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
        return Warn("baked font's bitmap is not its size", warning);
    int ax = 0, ay = 0;
    if (!atlas.Allocate(w, h, ax, ay)) return Warn("atlas full, font not added", warning);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            atlas.SetPixel(ax + i, ay + j, 255, 255, 255, baked.alpha[static_cast<size_t>(j) * w + i]);
    atlas.Touch();

    bakeSize_ = baked.bakeSize;
    ascent_ = baked.ascent;
    lineHeight_ = baked.lineHeight;
    // Starting from blank entries drops the glyphs of any font added earlier to this object.
    glyphs_.assign(256, Glyph{});
    const float s = 1.0f / Atlas::kSize;
    for (const BakedGlyph& p : baked.glyphs) {
        if (p.codepoint >= glyphs_.size()) continue;
        Glyph& g = glyphs_[p.codepoint];
        g.offsetMin = {p.xoff, p.yoff};
        g.offsetMax = {p.xoff2, p.yoff2};
        // Glyph boxes are in the font's own bitmap; adding the allocated corner moves them into
        // the atlas, and s scales texels to 0..1.
        g.uv = {(ax + p.x0) * s, (ay + p.y0) * s, (ax + p.x1) * s, (ay + p.y1) * s};
        g.advance = p.advance;
        g.present = true;
    }
    loaded_ = true;
    return true;
}

const Font::Glyph* Font::Find(uint32_t cp) const {
    if (cp < glyphs_.size() && glyphs_[cp].present) return &glyphs_[cp];
    if ('?' < glyphs_.size() && glyphs_['?'].present) return &glyphs_['?'];
    return nullptr;
}

void Font::Layout(std::string_view text, float pixelSize, std::vector<GlyphQuad>& out, Vec2& size) const {
    const float k = pixelSize / bakeSize_;
    float x = 0.0f, y = 0.0f, width = 0.0f;
    int lines = 1;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodepoint(text, i);
        // The line break is handled before Find, which would otherwise put '?' in its place. A
        // trailing '\n' still counts as a line, so "a\n" is two lines high.
        if (cp == '\n') {
            width = std::max(width, x);
            x = 0.0f;
            y += lineHeight_ * k;
            ++lines;
            continue;
        }
        const Glyph* g = Find(cp);
        if (!g) continue;
        // A space only moves the pen. Quads are appended to out, which is not cleared first.
        if (cp != ' ')
            out.push_back({{x + g->offsetMin.x * k, y + g->offsetMin.y * k},
                           {x + g->offsetMax.x * k, y + g->offsetMax.y * k},
                           g->uv});
        x += g->advance * k;
    }
    width = std::max(width, x);
    size = {width, lines * lineHeight_ * k};
}

float Font::Measure(std::string_view text, float pixelSize) const {
    const float k = pixelSize / bakeSize_;
    float x = 0.0f, width = 0.0f;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            width = std::max(width, x);
            x = 0.0f;
            continue;
        }
        if (const Glyph* g = Find(cp)) x += g->advance * k;
    }
    return std::max(width, x);
}

} // namespace engine::render
