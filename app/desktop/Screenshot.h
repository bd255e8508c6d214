// Writing a rendered frame to a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// rgba: rows top to bottom, 4 bytes a pixel.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
