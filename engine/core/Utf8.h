// Reading UTF-8 text one code point at a time (text layout, glyph planning).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

// Next code point of a UTF-8 string from byte i, which it moves past it (invalid bytes become '?').
uint32_t NextCodepoint(std::string_view text, size_t& i);

} // namespace engine
