// The one place the game reads stored values through. Each key of the game has its kind, its
// default and the range of values the game can have written; a value outside that range, a float
// that is not finite, or a value of another kind reads as the key's default, and the first such read
// of each key logs a warning. The stored value itself is left alone until the game writes the key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Korvel::StoredValues {

int32_t GetInt(std::string_view key);
float GetFloat(std::string_view key);
std::string GetString(std::string_view key);

// Forgets which keys were warned about (a new run, a test).
void ResetWarnings();

} // namespace Korvel::StoredValues
