/*
 * Parses a WAV file held in memory by walking its chunks: the format chunk sets channels, rate and
 * bit depth, and the first data chunk is converted to mono 16-bit samples and ends the parse.
 * Other chunks are skipped. The format must come before the data, and each failure returns false
 * with a reason in error.
 */
#include "engine/audio/WavFile.h"

#include <cstring>

#include "engine/core/File.h"

namespace engine {
namespace {

// WAV numbers are little-endian; joining single bytes works for any host byte order or alignment.
uint32_t U32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

bool ReadWavFile(const std::string& path, std::vector<int16_t>& samples, int& sampleRate,
                 std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) {
        error = "cannot open " + path;
        return false;
    }
    if (!ParseWav(bytes, samples, sampleRate, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool ParseWav(const std::vector<uint8_t>& bytes, std::vector<int16_t>& samples, int& sampleRate,
              std::string& error) {
    samples.clear();
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return false;
    }
    int channels = 0, bits = 0;
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const uint32_t size = U32(chunk + 4);
        const size_t body = pos + 8;
        // Compared with the bytes left instead of adding to body, so a huge size cannot wrap
        // around.
        if (size > bytes.size() - body) {
            error = "truncated chunk";
            return false;
        }
        // Offsets below count from the chunk start, including its 8-byte header. The 16-byte
        // minimum covers the last field read, at 22..23.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (U16(chunk + 8) != 1) {
                error = "only PCM WAV files are supported";
                return false;
            }
            channels = U16(chunk + 10);
            sampleRate = static_cast<int>(U32(chunk + 12));
            bits = U16(chunk + 22);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat || channels < 1 || channels > 2 || (bits != 8 && bits != 16) || sampleRate <= 0) {
                error = "unsupported WAV format (PCM 8 or 16 bit, mono or stereo)";
                return false;
            }
            // 16-bit stereo gives 2 * 16 / 8 = 4 bytes a frame; an incomplete frame at the end is
            // dropped by the division.
            const size_t frameBytes = static_cast<size_t>(channels * bits / 8);
            const size_t frames = size / frameBytes;
            samples.reserve(frames);
            for (size_t i = 0; i < frames; ++i) {
                int sum = 0;
                for (int c = 0; c < channels; ++c) {
                    const uint8_t* s =
                        bytes.data() + body + i * frameBytes + static_cast<size_t>(c * bits / 8);
                    // 8-bit samples are unsigned around 128, so 0 becomes -32768 and 255 becomes
                    // 32512.
                    sum += bits == 16 ? static_cast<int16_t>(U16(s)) : (static_cast<int>(s[0]) - 128) * 256;
                }
                // Averaging the channels keeps the result within 16 bits.
                samples.push_back(static_cast<int16_t>(sum / channels));
            }
            return true;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 bytes.
        pos = body + size + (size & 1u);
    }
    error = "no audio data";
    return false;
}

} // namespace engine
