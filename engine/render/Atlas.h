// The one RGBA texture every textured quad of a frame samples: a white block for flat fills, the
// procedural UI and particle shapes ("circle", "soft", "ring", "roundrect", icons), the baked font
// glyphs and sprite images loaded from assets/sprites/<name>.png. Sharing one texture lets all
// world quads go out in one draw call and the whole UI in another. CPU side only; the GL renderer
// uploads the rows that changed. Pixel rows exist only as far down as blocks have been allocated
// (coordinates are of a kSize x kSize texture; rows below usedHeight() are transparent black and
// never uploaded, and the GL texture is only as tall as the rows in use, rounded up).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

// A band of pixel rows: [begin, end).
struct AtlasRows {
    int begin = 0, end = 0;
    bool empty() const { return end <= begin; }
};

struct AtlasRegion {
    Vec4 uv{0.0f};       // u0, v0 (top left), u1, v1
    Vec2 size{0.0f};     // pixels
    float border = 0.0f; // nine-slice border in pixels (0: stretch)
};

class Atlas {
public:
    static constexpr int kSize = 2048;

    // reserveRows: room for that many pixel rows up front (up to kSize), taken before the built-in
    // shapes are drawn, so that growing never moves the pixels; on systems that page memory in
    // lazily, rows not yet written cost no memory (0: the pixels grow as blocks are allocated).
    explicit Atlas(int reserveRows = 0);

    // Reserves a w x h block (with a one pixel gutter); returns its top-left pixel or {-1,-1}.
    bool Allocate(int w, int h, int& x, int& y);
    void SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    AtlasRegion AddRegion(const std::string& name, int x, int y, int w, int h, float border = 0.0f);

    // A named region: assets/sprites/<name>.png when there is one, else the built-in shape of that
    // name, else the white block. A .png that cannot be decoded (damaged, or larger than the
    // atlas) is warned about once and drawn as a magenta and black checker.
    const AtlasRegion& Find(std::string_view name);
    const AtlasRegion& white() const { return white_; }

    // RGBA rows 0..usedHeight()-1, kSize pixels each.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    int usedHeight() const { return static_cast<int>(pixels_.size() / (static_cast<size_t>(kSize) * 4)); }
    // Bumps whenever pixels change (the renderer re-uploads).
    uint32_t revision() const { return revision_; }
    void Touch() { ++revision_; }
    // The rows written since the last call, for the renderer's upload (bookkeeping of the upload
    // only, hence const).
    AtlasRows TakeChangedRows() const;

    // Where sprite images are read from; its nine_slice.txt ("name border" lines) gives the border
    // of the sprites that stretch in nine slices.
    void SetSpriteDirectory(std::string dir);

private:
    // Names are looked up by string_view each frame: no key string is made for a name seen before.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    template <class V> using ByName = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

    void BuildShapes();
    void GrowTo(int rows);
    bool LoadSprite(const std::string& name);
    // The checker drawn for a sprite whose file cannot be decoded, made on first use.
    const AtlasRegion& Placeholder();

    std::vector<uint8_t> pixels_;
    ByName<AtlasRegion> regions_;
    AtlasRegion white_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    uint32_t revision_ = 1;
    mutable AtlasRows changed_;
    std::unordered_set<std::string, NameHash, std::equal_to<>> checked_;
    std::string spriteDir_;
    std::optional<AtlasRegion> placeholder_;
    std::unordered_map<std::string, float> borders_;
};

// Reads a PNG file as 8-bit RGBA rows, top row first (the window's icon, say); false when the file
// is missing or not an image.
bool ReadRgbaImage(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);

} // namespace engine::render
