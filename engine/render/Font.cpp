// Font baking with stb_truetype's packer (2x horizontal oversampling for sharp small text) and the
// left-to-right layout with kerning-free advances.
#include "engine/render/Font.h"

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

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

uint32_t NextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + 0) {
        ++i;
        return '?';
    }
    uint32_t cp = c & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        uint8_t b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return '?';
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

bool Font::Load(const std::string& path, Atlas& atlas) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warn("font not found: " + path);
        return false;
    }
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        Log::Warn("not a TrueType font: " + path);
        return false;
    }
    const int w = Atlas::kSize - 4, h = 320;
    std::vector<unsigned char> bitmap(static_cast<size_t>(w) * h, 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, bitmap.data(), w, h, 0, 1, nullptr)) return false;
    stbtt_PackSetOversampling(&pc, 2, 1);
    stbtt_packedchar packed[224];
    stbtt_pack_range ranges[2];
    ranges[0] = {kBakeSize, 32, nullptr, 95, packed, 0, 0};
    ranges[1] = {kBakeSize, 160, nullptr, 96, packed + 95, 0, 0};
    bool ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges, 2) != 0;
    stbtt_PackEnd(&pc);
    if (!ok) Log::Warn("font atlas too small for every glyph: " + path);

    int ax = 0, ay = 0;
    if (!atlas.Allocate(w, h, ax, ay)) {
        Log::Warn("atlas full, font not baked: " + path);
        return false;
    }
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            atlas.SetPixel(ax + i, ay + j, 255, 255, 255, bitmap[static_cast<size_t>(j) * w + i]);
    atlas.Touch();

    float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    ascent_ = asc * scale;
    lineHeight_ = (asc - desc + gap) * scale;

    glyphs_.assign(256, Glyph{});
    const float s = 1.0f / Atlas::kSize;
    for (int k = 0; k < 191; ++k) {
        int cp = k < 95 ? 32 + k : 160 + (k - 95);
        const stbtt_packedchar& p = packed[k];
        Glyph& g = glyphs_[static_cast<size_t>(cp)];
        g.offsetMin = {p.xoff, p.yoff};
        g.offsetMax = {p.xoff2, p.yoff2};
        g.uv = {(ax + p.x0) * s, (ay + p.y0) * s, (ax + p.x1) * s, (ay + p.y1) * s};
        g.advance = p.xadvance;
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
    const float k = pixelSize / kBakeSize;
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
    const float k = pixelSize / kBakeSize;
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
