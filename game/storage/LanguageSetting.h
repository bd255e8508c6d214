// The language setting: the player's stored choice ("Language": a language tag, or empty to follow
// the system) and the language the game speaks because of it. Applying it makes the engine speak
// that language and gives every label its text again, the glyph pack of the language included.
#pragma once

#include <string>
#include <vector>

namespace Korvel::LanguageSetting {

// The language to speak: the stored choice when the game has that language, else the first of the
// system's wishes the game serves, else English.
std::string Choose(const std::string& stored, const std::vector<std::string>& system,
                   const std::vector<std::string>& available);
// The stored choice ("" when none).
std::string Stored();
// What Choose gives for the stored choice and the system now.
std::string Chosen();
// Speaks the language Chosen gives (where its table has first to be fetched, once it is in).
void Apply();
// Speaks language (once its table is in, where it has to be fetched) and then stores it as the
// choice; a language that cannot be had leaves both the language and the choice as they were.
void Select(const std::string& language);
// The language after the current one in the setting's order (wrapping round).
std::string Next();

} // namespace Korvel::LanguageSetting
