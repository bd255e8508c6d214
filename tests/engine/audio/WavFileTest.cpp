// Reading PCM WAV data: 16-bit stereo mixed to mono, 8-bit widened, and bad files refused with a
// message instead of a crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"

namespace {

// WAV numbers are little-endian, so the low byte goes first: 8000 (0x1F40) becomes 40 1F 00 00.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// Builds a 44-byte header followed by the data. The channel and bit counts are written unchecked,
// so a test can also describe a format the parser refuses.
std::vector<uint8_t> Wav(uint16_t channels, uint16_t bits, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    Put32(b, static_cast<uint32_t>(36 + data.size()));
    for (char c : std::string("WAVEfmt "))
        b.push_back(static_cast<uint8_t>(c));
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, channels);
    Put32(b, 8000);
    // Bytes per second, then bytes per frame: 16-bit stereo gives 32000 and 4.
    Put32(b, 8000u * channels * bits / 8);
    Put16(b, static_cast<uint16_t>(channels * bits / 8));
    Put16(b, bits);
    for (char c : std::string("data"))
        b.push_back(static_cast<uint8_t>(c));
    Put32(b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(WavFileTest, ReadsSixteenBitStereoAndEightBitMono) {
    std::vector<int16_t> samples;
    int rate = 0;
    std::string error;
    // Frames (1000, 3000) and (-2000, 0).
    const std::vector<uint8_t> stereo = {0xE8, 0x03, 0xB8, 0x0B, 0x30, 0xF8, 0x00, 0x00};
    ASSERT_TRUE(engine::ParseWav(Wav(2, 16, stereo), samples, rate, error)) << error;
    EXPECT_EQ(rate, 8000);
    // Each frame becomes the mean of its channels: (1000 + 3000) / 2 = 2000 and (-2000 + 0) / 2 =
    // -1000.
    EXPECT_EQ(samples, (std::vector<int16_t>{2000, -1000}));

    // 8-bit samples are unsigned around 128, so 128 is silence and 0 becomes -32768, the lowest
    // 16-bit value. The vector is reused, so the earlier samples must be replaced, not appended
    // to.
    ASSERT_TRUE(engine::ParseWav(Wav(1, 8, {128, 255, 0}), samples, rate, error)) << error;
    EXPECT_EQ(samples, (std::vector<int16_t>{0, 127 * 256, -128 * 256}));
}

TEST(WavFileTest, RefusesBadFiles) {
    std::vector<int16_t> samples;
    int rate = 0;
    std::string error;
    EXPECT_FALSE(engine::ParseWav({'n', 'o', 'p', 'e'}, samples, rate, error));
    EXPECT_EQ(error, "not a WAV file");
    std::vector<uint8_t> truncated = Wav(1, 16, {1, 2, 3, 4});
    // The data chunk still declares 4 bytes but only 1 is left.
    truncated.resize(truncated.size() - 3);
    EXPECT_FALSE(engine::ParseWav(truncated, samples, rate, error));
    EXPECT_EQ(error, "truncated chunk");
    // The six bytes are one whole three-channel frame, so the sizes agree and the channel count is
    // what gets refused.
    EXPECT_FALSE(engine::ParseWav(Wav(3, 16, {0, 0, 0, 0, 0, 0}), samples, rate, error));
}

} // namespace
