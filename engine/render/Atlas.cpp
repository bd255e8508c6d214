// The shared atlas: shelf packing, the procedural shapes drawn from signed distances (so their
// edges are anti-aliased) and sprite images read with stb_image.
#include "engine/render/Atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

#include "engine/core/File.h"
#include "engine/core/Log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine::render {
namespace {

constexpr float kPi = 3.14159265358979f;

// Like the other Sd functions here, negative inside, 0 on the edge and positive outside.
float SdCircle(Vec2 p, float r) {
    return glm::length(p) - r;
}

// half is the full extent with the rounding included: the box is shrunk by r and its distance then
// reduced by r. With half 0.97 and r 0.6, the point (0.97, 0) gives q = (0.6, -0.37) and a result
// of 0.6 - 0.6 = 0, on the edge.
float SdRoundBox(Vec2 p, Vec2 half, float r) {
    Vec2 q = glm::abs(p) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float SdSegment(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    // h is the nearest point's place along the segment, clamped so that the ends become round
    // caps. a and b must differ, or this divides by zero.
    float h = Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
    return glm::length(pa - ba * h) - r;
}

// Signed distance to a star-shaped polygon given by its radius function (approximate, fine for AA).
float SdPolygon(Vec2 p, const std::vector<Vec2>& poly) {
    float d = 1e9f;
    bool inside = false;
    // j trails i by one and starts at the last point, so the closing edge is measured too.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        Vec2 a = poly[j], b = poly[i];
        Vec2 e = b - a, w = p - a;
        float h = Clamp01(glm::dot(w, e) / glm::dot(e, e));
        d = std::min(d, glm::length(w - e * h));
        // Each edge crossed by a ray from p towards +x flips inside. An edge with a.y == b.y fails
        // the first test, so the division never sees a zero height.
        if (((a.y > p.y) != (b.y > p.y)) && (p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x))
            inside = !inside;
    }
    return inside ? -d : d;
}

// Alternates outer and inner corners at equal angles: 5 points give 10 corners, 36 degrees apart,
// the first an outer one at angle start (radians).
std::vector<Vec2> Star(int points, float outer, float inner, float start) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        float a = start + kPi * static_cast<float>(i) / static_cast<float>(points);
        float r = (i % 2 == 0) ? outer : inner;
        v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return v;
}

} // namespace

Atlas::Atlas(int reserveRows) {
    // Reserves capacity only; the rows themselves are added by GrowTo as pieces are placed.
    pixels_.reserve(static_cast<size_t>(std::clamp(reserveRows, 0, kSize)) * kSize * 4);
    int x = 0, y = 0;
    Allocate(8, 8, x, y);
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i)
            SetPixel(x + i, y + j, 255, 255, 255, 255);
    // Sample the middle of the block so filtering never reaches the gutter.
    white_ = AddRegion("white", x + 2, y + 2, 4, 4);
    // Must follow the white region, which the "square" alias copies.
    BuildShapes();
}

// Places pieces left to right on a shelf as high as its tallest piece, with one free pixel on
// every side, so neighbours lie two apart. On an empty shelf at 0, 0 an 8 x 8 piece lands at (1,
// 1) and moves shelfX_ to 10, so the next one starts at x = 11.
bool Atlas::Allocate(int w, int h, int& x, int& y) {
    const int gutter = 2;
    if (shelfX_ + w + gutter > kSize) {
        shelfX_ = 0;
        shelfY_ += shelfH_ + gutter;
        shelfH_ = 0;
    }
    if (shelfY_ + h + gutter > kSize || w > kSize) {
        x = y = -1;
        return false;
    }
    x = shelfX_ + gutter / 2;
    y = shelfY_ + gutter / 2;
    shelfX_ += w + gutter;
    shelfH_ = std::max(shelfH_, h);
    // Counts the free pixel row below the piece as well, so that it exists in the buffer.
    GrowTo(y + h + gutter / 2);
    return true;
}

void Atlas::GrowTo(int rows) {
    // In bands of 64 rows, so a shelf of small sprites does not reallocate for each one.
    const int band = 64;
    // Rounds up to whole bands: 70 rows become (70 + 63) / 64 * 64 = 128.
    rows = std::min(kSize, (rows + band - 1) / band * band);
    if (rows <= usedHeight()) return;
    // New rows count as changed even while blank, so whoever takes the changed range learns of
    // them too. This has to run before the resize, while usedHeight() still gives the old height.
    changed_.begin = changed_.empty() ? usedHeight() : std::min(changed_.begin, usedHeight());
    changed_.end = std::max(changed_.end, rows);
    pixels_.resize(static_cast<size_t>(rows) * kSize * 4, 0);
}

// Hands over the rows touched since the last call and starts a new range, although the method is
// const. A second reader would miss what the first one took.
AtlasRows Atlas::TakeChangedRows() const {
    const AtlasRows rows = changed_;
    changed_ = AtlasRows{};
    return rows;
}

void Atlas::SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (y >= usedHeight()) GrowTo(y + 1);
    // The range is half-open: a first write to row 5 gives {5, 6}. x is not checked, so callers
    // must keep it below kSize or the write lands in another row.
    if (changed_.empty()) {
        changed_ = {y, y + 1};
    } else {
        changed_.begin = std::min(changed_.begin, y);
        changed_.end = std::max(changed_.end, y + 1);
    }
    size_t i = (static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4;
    pixels_[i] = r;
    pixels_[i + 1] = g;
    pixels_[i + 2] = b;
    pixels_[i + 3] = a;
}

AtlasRegion Atlas::AddRegion(const std::string& name, int x, int y, int w, int h, float border) {
    const float s = 1.0f / static_cast<float>(kSize);
    AtlasRegion r;
    // Two opposite corners in 0..1 texture coordinates, not a corner and a size.
    r.uv = {x * s, y * s, (x + w) * s, (y + h) * s};
    r.size = {static_cast<float>(w), static_cast<float>(h)};
    r.border = border;
    // A region already filed under this name is replaced.
    regions_[name] = r;
    ++revision_;
    return r;
}

void Atlas::BuildShapes() {
    // Each shape: white colour, alpha = coverage of a signed distance field evaluated per pixel
    // (distance in units of the half size, so 1 pixel = 1/half).
    struct Shape {
        const char* name;
        int size;
        float border;
        std::function<float(Vec2)> sd; // p in -1..1, result in the same units
        // sd is then a plain distance from the centre that fades out, not a signed distance to an
        // edge.
        bool soft;
    };
    const std::vector<Vec2> star5 = Star(5, 0.95f, 0.42f, kPi * 0.5f);
    const std::vector<Vec2> shuriken = Star(4, 0.95f, 0.28f, kPi * 0.25f);
    // Sampled with y negated below, so the tip at y = 0.95 ends up in the first rows of the
    // picture.
    const std::vector<Vec2> gem = {
        {0.0f, 0.95f}, {0.8f, 0.25f}, {0.55f, -0.55f}, {-0.55f, -0.55f}, {-0.8f, 0.25f}};
    // p.y grows with the row number, so the tip at y = -0.9 lies in row 3 of 64.
    const std::vector<Vec2> arrow = {{0.0f, -0.9f},  {0.75f, -0.1f}, {0.3f, -0.1f},  {0.3f, 0.85f},
                                     {-0.3f, 0.85f}, {-0.3f, -0.1f}, {-0.75f, -0.1f}};
    std::vector<Shape> shapes = {
        {"circle", 64, 0.0f, [](Vec2 p) { return SdCircle(p, 0.94f); }, false},
        {"soft", 64, 0.0f, [](Vec2 p) { return glm::length(p); }, true},
        {"ring", 64, 0.0f, [](Vec2 p) { return std::abs(SdCircle(p, 0.8f)) - 0.14f; }, false},
        {"roundrect", 64, 20.0f, [](Vec2 p) { return SdRoundBox(p, Vec2(0.97f), 0.6f); }, false},
        {"star", 64, 0.0f, [star5](Vec2 p) { return SdPolygon(p, star5); }, false},
        {"shuriken", 64, 0.0f,
         [shuriken](Vec2 p) { return std::max(SdPolygon(p, shuriken), -SdCircle(p, 0.14f)); }, false},
        {"gem", 64, 0.0f, [gem](Vec2 p) { return SdPolygon(Vec2(p.x, -p.y), gem); }, false},
        {"arrow", 64, 0.0f, [arrow](Vec2 p) { return SdPolygon(p, arrow); }, false},
        {"plus", 64, 0.0f,
         [](Vec2 p) {
             // The smaller of two distances joins two shapes. The larger of one and another's
             // negation cuts the second out, as with the holes in the shuriken and the coin.
             return std::min(SdRoundBox(p, {0.8f, 0.24f}, 0.1f), SdRoundBox(p, {0.24f, 0.8f}, 0.1f));
         },
         false},
        {"cross", 64, 0.0f,
         [](Vec2 p) {
             return std::min(SdSegment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.18f),
                             SdSegment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.18f));
         },
         false},
        {"check", 64, 0.0f,
         [](Vec2 p) {
             return std::min(SdSegment(p, {-0.65f, 0.05f}, {-0.2f, 0.55f}, 0.16f),
                             SdSegment(p, {-0.2f, 0.55f}, {0.7f, -0.5f}, 0.16f));
         },
         false},
        {"logo", 128, 0.0f,
         [shuriken](Vec2 p) {
             // The game's mark: a throwing star inside a ring.
             const float star = std::max(SdPolygon(p * 1.35f, shuriken) / 1.35f, -SdCircle(p, 0.09f));
             // Multiplying p by 1.35 shrinks the star to a reach of 0.95 / 1.35, about 0.70, and
             // dividing the result brings the distance back to p's units, which keeps the edge one
             // pixel wide. The ring covers radii 0.79 to 0.93.
             return std::min(star, std::abs(SdCircle(p, 0.86f)) - 0.07f);
         },
         false},
        {"coin", 64, 0.0f,
         [](Vec2 p) { return std::max(SdCircle(p, 0.92f), -(std::abs(SdCircle(p, 0.62f)) - 0.08f)); }, false},
    };
    for (const Shape& s : shapes) {
        int x = 0, y = 0;
        if (!Allocate(s.size, s.size, x, y)) break;
        const float half = s.size * 0.5f;
        for (int j = 0; j < s.size; ++j) {
            for (int i = 0; i < s.size; ++i) {
                // Samples pixel centres: for size 64, i = 0 gives (0.5 - 32) / 32 = -0.984.
                Vec2 p((i + 0.5f - half) / half, (j + 0.5f - half) / half);
                float a;
                if (s.soft) {
                    float d = Clamp01(1.0f - s.sd(p));
                    // Smoothstep, flat at both ends so that neither the centre nor the rim shows a
                    // crease; distance 0.25 gives d = 0.75 and a = 0.84.
                    a = d * d * (3.0f - 2.0f * d);
                } else {
                    // Times half turns the distance into pixels, so alpha falls from 1 to 0 across
                    // one pixel centred on the edge; exactly on the edge it is 0.5, stored as 128.
                    a = Clamp01(0.5f - s.sd(p) * half);
                }
                SetPixel(x + i, y + j, 255, 255, 255, static_cast<uint8_t>(a * 255.0f + 0.5f));
            }
        }
        AddRegion(s.name, x, y, s.size, s.size, s.border);
    }
    // Common aliases the authored data may use.
    regions_["diamond"] = regions_["gem"];
    // Aliases are copies: a sprite later loaded as "shuriken" replaces that name only, and "blade"
    // keeps the built-in shape.
    regions_["blade"] = regions_["shuriken"];
    regions_["particle"] = regions_["soft"];
    regions_["square"] = white_;
    regions_["panel"] = regions_["roundrect"];
    regions_["button"] = regions_["roundrect"];
}

// Call before the first Find: names looked up earlier keep their regions, and borders are applied
// only while a sprite loads. Without a nine_slice.txt every sprite gets border 0.
void Atlas::SetSpriteDirectory(std::string dir) {
    spriteDir_ = std::move(dir);
    borders_.clear();
    std::string text;
    if (!ReadFileText(spriteDir_ + "/nine_slice.txt", text)) return;
    // One "name border" pair a line; '#' starts a comment line.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack a newline; start then passes the end of the text and the loop
        // stops.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t nameEnd = line.find_first_of(" \t");
        if (line.empty() || line[0] == '#' || nameEnd == 0 || nameEnd == std::string::npos) continue;
        const char* number = line.c_str() + nameEnd;
        char* after = nullptr;
        const float border = std::strtof(number, &after);
        // strtof leaves after at number when it reads nothing. "panel 20" stores 20 under "panel";
        // a zero or negative border is dropped, and a repeated name keeps its last valid value.
        if (after != number && border > 0.0f) borders_[line.substr(0, nameEnd)] = border;
    }
}

bool ReadRgbaImage(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
    int n = 0;
    // The 4 asks for RGBA whatever the file holds; n receives the file's own channel count and is
    // not used.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &n, 4);
    if (!data) return false;
    rgba.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(data);
    return true;
}

const AtlasRegion& Atlas::Placeholder() {
    // Drawn on first need and shared by every unreadable sprite; with no room left, white stands
    // in from then on.
    if (placeholder_) return *placeholder_;
    // Magenta and black squares of four pixels: no authored picture looks like it.
    constexpr int kSide = 16, kCell = 4;
    int x = 0, y = 0;
    if (!Allocate(kSide, kSide, x, y)) {
        placeholder_ = white_;
        return *placeholder_;
    }
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i) {
            const bool magenta = ((i / kCell) + (j / kCell)) % 2 == 0;
            SetPixel(x + i, y + j, magenta ? 255 : 0, 0, magenta ? 255 : 0, 255);
        }
    placeholder_ = AddRegion("", x, y, kSide, kSide); // found by no name of its own
    regions_.erase("");
    return *placeholder_;
}

// True means that name now has a region, be it the picture or the checker. False, for no file or a
// full atlas, lets Find go on to the built-in shapes.
bool Atlas::LoadSprite(const std::string& name) {
    if (spriteDir_.empty()) return false;
    std::string path = spriteDir_ + "/" + name + ".png";
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) return false; // no picture of that name
    int w = 0, h = 0, n = 0;
    unsigned char* data = nullptr;
    const char* why = "larger than the atlas";
    // The size test comes first because stb_image takes the length as an int. It also fails
    // without stb_image having run, so there may be no reason text to report.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n)) {
        why = stbi_failure_reason();
    } else if (w <= kSize && h <= kSize) {
        // Reached only when the header's dimensions fit, so an oversized picture is turned down
        // without being decoded.
        data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
        if (!data) why = stbi_failure_reason();
    }
    if (!data) {
        // Told once (each name is looked up once) and drawn so that the fault shows.
        Log::Warn("sprite " + path + " is not a picture that can be read (" + (why ? why : "unknown") +
                  "); drawn as a checker");
        const AtlasRegion checker = Placeholder();
        regions_[name] = checker;
        return true;
    }
    int x = 0, y = 0;
    bool ok = Allocate(w, h, x, y);
    if (ok) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const unsigned char* p = data + (static_cast<size_t>(j) * w + i) * 4;
                SetPixel(x + i, y + j, p[0], p[1], p[2], p[3]);
            }
        const auto border = borders_.find(name);
        AddRegion(name, x, y, w, h, border == borders_.end() ? 0.0f : border->second);
    } else {
        Log::Warn("atlas full, sprite not loaded: " + path);
    }
    stbi_image_free(data);
    return ok;
}

// Tries, in order, the remembered answer, a sprite file, a region of the exact name, one of the
// lower-case name, and white. "Circle" with no such file finds "circle", which is then copied
// under "Circle" for the next call.
const AtlasRegion& Atlas::Find(std::string_view name) {
    if (name.empty()) return white_;
    // Every name looked up before has its region (the sprite, the shape, or white for a miss).
    if (checked_.find(name) != checked_.end())
        if (auto seen = regions_.find(name); seen != regions_.end()) return seen->second;
    std::string key(name);
    // An authored image (assets/sprites/<name>.png) wins over a built-in shape of the same name;
    // each name is looked up on disk once.
    if (checked_.insert(key).second && LoadSprite(key)) return regions_[key];
    auto it = regions_.find(key);
    if (it != regions_.end()) return it->second;
    // Authored names are often capitalised or carry a suffix; try the lower-case form.
    std::string lower = key;
    // Taking unsigned char keeps tolower defined for bytes above 127, which may be negative as
    // char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // Only regions already present are tried in lower case; no file is read for that spelling.
    it = regions_.find(lower);
    if (it == regions_.end()) {
        regions_[key] = white_; // remember the miss
        return white_;
    }
    if (it->first != key) regions_[key] = it->second;
    return it->second;
}

} // namespace engine::render
