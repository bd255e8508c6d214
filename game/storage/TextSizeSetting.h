// The text size setting: "TextSize" in the store, 0 normal and 1 large. Large draws every label
// kLargeScale times its size and grows the buttons' hit areas as much.
#pragma once

namespace Korvel::TextSizeSetting {

inline constexpr float kLargeScale = 1.25f;

bool IsLarge();
// Sets the engine's text scale from the stored value.
void Apply();
// Switches between normal and large, stores and applies it.
void Toggle();

} // namespace Korvel::TextSizeSetting
