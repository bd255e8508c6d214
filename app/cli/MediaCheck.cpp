// stb_image compiled here once more, static to this file, for the programs that have no renderer
// (the headless program runs `validate`).
#include "app/cli/MediaCheck.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/audio/WavFile.h"
#include "engine/core/File.h"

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

namespace {
// The side of the one texture every sprite is packed into; the game draws a larger picture as the
// damaged-sprite checker.
constexpr int kAtlasSide = 2048;
} // namespace

// Works from cheap to costly: read the bytes, check their count, read the picture's header, and
// only then decode. error is written only on failure.
bool CheckImageFile(const std::string& path, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!engine::ReadFileBytes(path, bytes)) {
        error = "cannot be read";
        return false;
    }
    // stb_image takes the length as an int, so a larger file has to be refused before the cast
    // below.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "not a picture that can be read (too large)";
        return false;
    }
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, n = 0;
    // Reads only the header for width and height, so an oversized picture is refused before memory
    // for its pixels is allocated.
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &n)) {
        error = std::string("not a picture that can be read (") + stbi_failure_reason() + ")";
        return false;
    }
    // A side of exactly 2048 passes; 2049 on either side fails.
    if (w > kAtlasSide || h > kAtlasSide) {
        error = std::to_string(w) + " x " + std::to_string(h) + " pixels, larger than the sprite atlas (" +
                std::to_string(kAtlasSide) + " x " + std::to_string(kAtlasSide) + ")";
        return false;
    }
    // A good header does not prove the pixel data is intact, hence the full decode. The 4 asks for
    // four channels whatever the file holds; the pixels are then freed unused.
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), size, &w, &h, &n, 4);
    if (!pixels) {
        error = std::string("not a picture that can be read (") + stbi_failure_reason() + ")";
        return false;
    }
    stbi_image_free(pixels);
    return true;
}

bool CheckSoundFile(const std::string& path, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!engine::ReadFileBytes(path, bytes)) {
        error = "cannot be read";
        return false;
    }
    // Samples and rate are only there for ParseWav to fill; the verdict is its return value, and
    // its reason is wrapped into error.
    std::vector<int16_t> samples;
    int rate = 0;
    std::string why;
    if (engine::ParseWav(bytes, samples, rate, why)) return true;
    error = "not a sound that can be played (" + why + ")";
    return false;
}
