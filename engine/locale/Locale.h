// The language the game speaks now: its string table, read from assets/strings/ of the asset root,
// with English kept beside it as the fallback for an id a table lacks. Nothing chosen yet means
// English (read on first use). The platform layer hands over the languages the system asks for;
// the game decides which language to use (a stored choice or the system's) and calls Use.
//
// revision() changes whenever the language does, so that labels know to take their texts again.
//
// A platform may ship only some tables with the game and bring the others when they are wanted
// (the web's first download holds English alone; the chosen language's table is fetched from
// beside the page): SetTableFetch says how, and UseOrFetch switches once the table is in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/locale/StringTable.h"

namespace engine::locale {

class Locale {
public:
    static constexpr const char* kFallback = "en";

    // Makes language current, reading its table; false (the current one stays) when it has none or
    // the file is bad, with the message in *error when given, else logged.
    static bool Use(const std::string& language, std::string* error = nullptr);
    static const std::string& language();
    static const StringTable& table();
    static uint32_t revision();

    // How a table the asset folder lacks is brought in: fetch(language, done) puts
    // assets/strings/<language>.json into the asset folder and calls done(true), or done(false) when
    // it cannot be had; done may run at once or later. Without one, a missing table stays missing.
    using TableFetch = std::function<void(const std::string& language, std::function<void(bool)> done)>;
    static void SetTableFetch(TableFetch fetch);
    // Use for a language the game has, its table fetched first where it has to be: with the table at
    // hand it switches at once; else once the table is in, unless another language was asked for
    // meanwhile. changed runs after each switch it makes. A table that cannot be had (offline, never
    // kept) leaves the current language and says so in a warning.
    static void UseOrFetch(const std::string& language, std::function<void()> changed);
    // Brings a language's table in ahead of its use (nothing when it is at hand or cannot be fetched).
    static void Prefetch(const std::string& language);
    // A table is on its way.
    static bool fetching();

    // The text of id (its plural form for n, every "{n}" filled with n in this language's digits).
    // An id the table lacks takes English's text, and an id English lacks shows as itself.
    static std::string Text(std::string_view id);
    static std::string Format(std::string_view id, int64_t n);
    static bool Has(std::string_view id);
    static std::string Number(int64_t n);
    static std::string Percent(int64_t n);

    // The languages the game has (assets/strings/languages.json), in setting order.
    static const std::vector<std::string>& available();
    // The own name of a language the game has ("Deutsch"), or "" when it has no table.
    static std::string NameOf(const std::string& language);

    // The system's wish, most wanted first (set by the platform before the first scene loads).
    static void SetSystemLanguages(std::vector<std::string> tags);
    static const std::vector<std::string>& systemLanguages();

    // Back to nothing chosen (English on first use), no system wish, no table fetch; a fetch still
    // on its way is forgotten.
    static void Reset();
};

} // namespace engine::locale
