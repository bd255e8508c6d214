// Reading PCM WAV files (8 or 16 bit, mono or stereo) into mono 16-bit samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

bool ReadWavFile(const std::string& path, std::vector<int16_t>& samples, int& sampleRate, std::string& error);
bool ParseWav(const std::vector<uint8_t>& bytes, std::vector<int16_t>& samples, int& sampleRate,
              std::string& error);

} // namespace engine
