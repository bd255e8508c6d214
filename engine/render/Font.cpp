// Loading a font's glyphs into the atlas and the left-to-right layout with kerning-free advances.
#include "engine/render/Font.h"

#include <algorithm>

#include "engine/core/File.h"
#include "engine/core/Log.h"

namespace engine::render {

namespace {

// The baked files that stand in for a TrueType file "DIR/<name>.ttf": "<name>.glyphs" in the
// folder the build bakes fonts into (when it does), then "DIR/<name>.glyphs".
std::vector<std::string> BakedStandIns(const std::string& path) {
    const std::string ttf = ".ttf";
    if (path.size() <= ttf.size() || path.compare(path.size() - ttf.size(), ttf.size(), ttf) != 0) return {};
    const std::string stem = path.substr(0, path.size() - ttf.size());
    std::vector<std::string> standIns;
#ifdef TB_BAKED_FONTS
    // The baked folder is flat: "fonts/ui/A" loses its folders and becomes "A.glyphs" there. A
    // stem without a slash is taken whole.
    const size_t slash = stem.find_last_of('/');
    standIns.push_back(std::string(TB_BAKED_FONTS) + "/" +
                       stem.substr(slash == std::string::npos ? 0 : slash + 1) + ".glyphs");
#endif
    standIns.push_back(stem + ".glyphs");
    return standIns;
}

// The file's content decides how it is read, not its extension, so a baked font under any name is
// parsed as one. Errors from the parser and the rasteriser get the path put in front.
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
    bakeSize_ = baked.bakeSize;
    ascent_ = baked.ascent;
    lineHeight_ = baked.lineHeight;
    if (!Place(baked, atlas, 1.0f, true, warning)) return false;
    // Set only after the glyphs are placed, because AddPack takes it as proof that bakeSize_ and
    // the glyph slots are filled.
    loaded_ = true;
    return true;
}

bool Font::AddPack(const BakedFont& pack, Atlas& atlas, std::string* warning) {
    if (!loaded_) return Warn("glyph pack before its font", warning);
    // Brings the pack to the font's own bake size, since the layout knows only that one. With a
    // font baked at 48 and a pack at 32 the scale is 1.5, and an advance of 20 is stored as 30.
    return Place(pack, atlas, bakeSize_ / pack.bakeSize, false, warning);
}

bool Font::LoadPack(const std::string& path, Atlas& atlas, std::string* warning) {
    BakedFont baked;
    std::string error;
    if (ReadFont(path, baked, error)) return AddPack(baked, atlas, warning);
    return Warn(error, warning);
}

// Tells whether the glyph itself is there, without the '?' that Find falls back to; Place relies
// on this to see which letters a pack still has to bring.
bool Font::Has(uint32_t cp) const {
    if (cp < glyphs_.size()) return glyphs_[cp].present;
    return more_.count(cp) != 0;
}

bool Font::Place(const BakedFont& baked, Atlas& atlas, float scale, bool replace, std::string* warning) {
    const int w = baked.width, h = baked.height;
    // The copy below indexes alpha by w and h, so a mismatch would read outside the bitmap.
    if (baked.alpha.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
        return Warn("baked font's bitmap is not its size", warning);
    int ax = 0, ay = 0;
    // Space is claimed before the glyph tables change, so a full atlas leaves the earlier glyphs
    // in them.
    if (!atlas.Allocate(w, h, ax, ay)) return Warn("atlas full, font not added", warning);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            atlas.SetPixel(ax + i, ay + j, 255, 255, 255, baked.alpha[static_cast<size_t>(j) * w + i]);
    atlas.Touch();

    if (replace) {
        // The 256 slots must exist before the loop, which sends a code point to glyphs_ or more_
        // by the vector's size.
        glyphs_.assign(256, Glyph{});
        more_.clear();
    }
    const float s = 1.0f / Atlas::kSize;
    for (const BakedGlyph& p : baked.glyphs) {
        // In a pack the first glyph for a code point wins, also against a duplicate in the same
        // pack; in a font load the last one does.
        if (!replace && Has(p.codepoint)) continue;
        Glyph& g = p.codepoint < glyphs_.size() ? glyphs_[p.codepoint] : more_[p.codepoint];
        g.offsetMin = Vec2(p.xoff, p.yoff) * scale;
        g.offsetMax = Vec2(p.xoff2, p.yoff2) * scale;
        // The rectangle is in atlas pixels and so takes no scale: with the block at ax = 128 and
        // x0 = 16, u is 144 / kSize.
        g.uv = {(ax + p.x0) * s, (ay + p.y0) * s, (ax + p.x1) * s, (ay + p.y1) * s};
        g.advance = p.advance * scale;
        g.present = true;
    }
    return true;
}

const Font::Glyph* Font::Find(uint32_t cp) const {
    if (cp < glyphs_.size() && glyphs_[cp].present) return &glyphs_[cp];
    if (cp >= glyphs_.size())
        if (auto it = more_.find(cp); it != more_.end()) return &it->second;
    // The size test matters before any font is placed, when glyphs_ is still empty.
    if ('?' < glyphs_.size() && glyphs_['?'].present) return &glyphs_['?'];
    return nullptr;
}

// Quads are appended to out, which is not cleared, while size is overwritten. With a bake size of
// 48 and a pixelSize of 24, k is 0.5 and an advance of 20 moves the pen by 10.
void Font::Layout(std::string_view text, float pixelSize, std::vector<GlyphQuad>& out, Vec2& size) const {
    const float k = pixelSize / bakeSize_;
    float x = 0.0f, y = 0.0f, width = 0.0f;
    int lines = 1;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            width = std::max(width, x);
            x = 0.0f;
            y += lineHeight_ * k;
            ++lines;
            continue;
        }
        const Glyph* g = Find(cp);
        if (!g) continue;
        // A space moves the pen but yields no quad.
        if (cp != ' ')
            out.push_back({{x + g->offsetMin.x * k, y + g->offsetMin.y * k},
                           {x + g->offsetMax.x * k, y + g->offsetMax.y * k},
                           g->uv});
        x += g->advance * k;
    }
    // The last line has no '\n' to close it, so its width is counted here. Empty text still
    // measures one line high.
    width = std::max(width, x);
    size = {width, lines * lineHeight_ * k};
}

float Font::FitSize(std::string_view text, float pixelSize, float minSize, Vec2 box, bool fitHeight) const {
    float px = pixelSize;
    const float width = Measure(text, px);
    // Width grows linearly with the size, so one division is enough: text 210 wide in a box of 100
    // may take 105, which halves px. The height test below then uses the reduced px.
    if (width > box.x * 1.05f && width > 0.0f) px *= box.x * 1.05f / width;
    int lines = 1;
    for (char c : text)
        lines += c == '\n' ? 1 : 0;
    const float height = static_cast<float>(lines) * lineHeight(px);
    if (fitHeight && height > box.y * 1.05f && height > 0.0f) px *= box.y * 1.05f / height;
    // The floor is capped at pixelSize, so a request for 12 with a minSize of 16 stays at 12
    // instead of growing. At the floor the text may still exceed the box.
    return std::max(px, std::min(minSize, pixelSize));
}

// Walks the pen as Layout does, without quads; a change to advances or line breaks has to be made
// in both or widths disagree.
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
