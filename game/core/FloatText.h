// Floats as the debug log shows them: the shortest text that reads back as the same float
// ("15.2", "0", "17.5").
#pragma once

#include <charconv>
#include <string>

namespace Korvel {

inline std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace Korvel
