// Which of the game's languages a system asks for: a desktop's locale variables (LC_ALL, then
// LC_MESSAGES, then LANG: "de_DE.UTF-8", "pt_BR", "C") and a browser's list of preferred language
// tags ("de-DE", "zh-Hans-CN") become tags and are matched against the languages the game has:
// the whole tag first ("pt-BR"), then the language alone ("pt-PT" takes "pt-BR", any "zh" takes
// "zh-Hans"). Pure functions; the platform layer reads the system and hands the list over.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::locale {

// "de_DE.UTF-8@euro" -> "de-DE"; "C", "POSIX" and "" -> "" (no language asked for).
std::string TagFromPosix(std::string_view value);
// The languages a POSIX environment asks for, most wanted first (getenv-like lookup).
std::vector<std::string> PosixLanguages(const std::function<const char*(const char*)>& getenv);
// The first of wanted (tags, most wanted first) that one of available serves; "" when none does.
std::string MatchLanguage(const std::vector<std::string>& wanted, const std::vector<std::string>& available);

} // namespace engine::locale
