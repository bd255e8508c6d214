/*
 * Converts a rasterised font to and from a flat byte form. Serialize writes the magic, the
 * metrics, the glyph records and the alpha bitmap through Writer, and Parse takes them back
 * through Reader in the same order. The two must change together, along with the size constants,
 * since nothing in the data names its fields. Parse checks values as it goes and stops at the
 * first bad one with a message in error.
 */
#include "engine/render/BakedFont.h"

#include <cmath>
#include <cstring>

namespace engine::render {
namespace {

// Magic, three floats and three 16-bit counts: 26 bytes. A glyph record is a code point, four
// 16-bit corners and five floats: 32 bytes.
constexpr size_t kHeaderBytes = 8 + 3 * 4 + 3 * 2;
constexpr size_t kGlyphBytes = 4 + 4 * 2 + 5 * 4;

class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
    void U16(uint16_t v) { Bytes(&v, 2); }
    void U32(uint32_t v) { Bytes(&v, 4); }
    void F32(float v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }

private:
    // Appends the low byte first, so U16(0x1234) adds 0x34 and then 0x12. n is at most 4, the size
    // of value.
    void Bytes(const void* v, int n) {
        uint32_t value = 0;
        std::memcpy(&value, v, static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            out_.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    std::vector<uint8_t>& out_;
};

// Reads and Skip move forward without checking the end; the caller asks Has first.
class Reader {
public:
    Reader(const uint8_t* bytes, size_t size) : p_(bytes), end_(bytes + size) {}
    bool Has(size_t n) const { return static_cast<size_t>(end_ - p_) >= n; }
    uint16_t U16() { return static_cast<uint16_t>(Bits(2)); }
    uint32_t U32() { return Bits(4); }
    float F32() {
        const uint32_t bits = Bits(4);
        float v = 0.0f;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    const uint8_t* Skip(size_t n) {
        const uint8_t* at = p_;
        p_ += n;
        return at;
    }

private:
    uint32_t Bits(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<uint32_t>(p_[i]) << (8 * i);
        p_ += n;
        return v;
    }
    const uint8_t* p_;
    const uint8_t* end_;
};

// Rejects NaN as well as infinities, which ordinary range comparisons could let through.
bool Finite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

} // namespace

bool BakedFont::IsBaked(const uint8_t* bytes, size_t size) {
    // The size is tested first, so memcmp never reads past a shorter input.
    return size >= sizeof kMagic && std::memcmp(bytes, kMagic, sizeof kMagic) == 0;
}

std::vector<uint8_t> BakedFont::Serialize() const {
    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    out.reserve(kHeaderBytes + glyphs.size() * kGlyphBytes + alpha.size());
    Writer w(out);
    w.F32(bakeSize);
    w.F32(ascent);
    w.F32(lineHeight);
    // Width, height and glyph count are stored in 16 bits, so each must be at most 65535.
    w.U16(static_cast<uint16_t>(width));
    w.U16(static_cast<uint16_t>(height));
    w.U16(static_cast<uint16_t>(glyphs.size()));
    for (const BakedGlyph& g : glyphs) {
        w.U32(g.codepoint);
        w.U16(g.x0);
        w.U16(g.y0);
        w.U16(g.x1);
        w.U16(g.y1);
        for (float v : {g.xoff, g.yoff, g.xoff2, g.yoff2, g.advance})
            w.F32(v);
    }
    out.insert(out.end(), alpha.begin(), alpha.end());
    return out;
}

bool BakedFont::Parse(const uint8_t* bytes, size_t size, BakedFont& out, std::string& error) {
    if (!IsBaked(bytes, size)) {
        error = "not a baked font";
        return false;
    }
    Reader r(bytes, size);
    r.Skip(sizeof kMagic);
    if (!r.Has(kHeaderBytes - sizeof kMagic)) {
        error = "baked font header cut short";
        return false;
    }
    out.bakeSize = r.F32();
    out.ascent = r.F32();
    out.lineHeight = r.F32();
    out.width = r.U16();
    out.height = r.U16();
    const size_t count = r.U16();
    // Only bakeSize has to be positive; ascent and lineHeight need just be finite.
    if (!Finite({out.bakeSize, out.ascent, out.lineHeight}) || out.bakeSize <= 0.0f) {
        error = "baked font metrics out of range";
        return false;
    }
    const size_t pixels = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
    if (!r.Has(count * kGlyphBytes + pixels)) {
        error = "baked font cut short";
        return false;
    }
    out.glyphs.resize(count);
    for (BakedGlyph& g : out.glyphs) {
        g.codepoint = r.U32();
        g.x0 = r.U16();
        g.y0 = r.U16();
        g.x1 = r.U16();
        g.y1 = r.U16();
        g.xoff = r.F32();
        g.yoff = r.F32();
        g.xoff2 = r.F32();
        g.yoff2 = r.F32();
        g.advance = r.F32();
        // An empty box (x0 == x1) is accepted, and x1 may equal the width because the end is
        // exclusive.
        if (g.x0 > g.x1 || g.y0 > g.y1 || g.x1 > out.width || g.y1 > out.height ||
            !Finite({g.xoff, g.yoff, g.xoff2, g.yoff2, g.advance})) {
            error = "baked glyph " + std::to_string(g.codepoint) + " out of range";
            return false;
        }
    }
    // The reader now stands just after the last glyph record, where the bitmap begins. Bytes
    // beyond the bitmap are ignored.
    const uint8_t* alpha = r.Skip(pixels);
    out.alpha.assign(alpha, alpha + pixels);
    return true;
}

} // namespace engine::render
