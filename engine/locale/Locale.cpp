/*
 * Holds the current string table and the English fallback, and switches languages by reading
 * tables from the asset folder. A language whose table is not there yet can be fetched first:
 * UseOrFetch notes the wish, StartFetch asks for the table, and Arrived makes the switch if that
 * wish still stands. Lookups try the current table, then the fallback, then return the id itself.
 * Tables are read on first need, and a revision number tells holders of looked-up text when to ask
 * again.
 */
#include "engine/locale/Locale.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "engine/core/Log.h"
#include "engine/locale/StringTableFile.h"
#include "engine/scene/SceneLoading.h"

namespace engine::locale {
namespace {

struct State {
    bool chosen = false;
    StringTable current;
    StringTable fallback; // English
    bool fallbackRead = false;
    uint32_t revision = 1;
    std::vector<std::string> system;
    std::vector<std::string> available;
    bool availableRead = false;
    std::map<std::string, std::string> names;
    Locale::TableFetch fetch;
    std::set<std::string> fetching; // tables on their way
    std::string wanted;             // the language to switch to once its table is in
    std::function<void()> changed;  // what the wish for it runs after the switch
    std::shared_ptr<bool> alive = std::make_shared<bool>(true); // false once reset
};

State& S() {
    static State s;
    return s;
}

std::string TablePath(const std::string& language) {
    return SceneManager::assetRoot() + "/assets/strings/" + language + ".json";
}

bool Read(const std::string& language, StringTable& out, std::string& error) {
    return ReadStringTable(TablePath(language), language, out, error);
}

bool AtHand(const std::string& language) {
    // The fallback counts as present without a look at the disk, so it is never fetched.
    if (language == Locale::kFallback) return true;
    std::FILE* file = std::fopen(TablePath(language).c_str(), "rb");
    if (file) std::fclose(file);
    return file != nullptr;
}

// Only the languages the game has are fetched: a stored or asked-for name never becomes a path
// of its own.
bool Fetchable(const std::string& language) {
    const std::vector<std::string>& all = Locale::available();
    return S().fetch && !AtHand(language) && std::find(all.begin(), all.end(), language) != all.end();
}

void Arrived(const std::string& language, bool ok);

void StartFetch(const std::string& language) {
    State& s = S();
    // A second request joins the fetch under way. The entry is made before fetch runs, so an
    // answer given during the call can erase it.
    if (!s.fetching.insert(language).second) return; // already on its way
    std::weak_ptr<bool> alive = s.alive;
    // The callback may outlive a Reset. It holds the token weakly and does nothing once the token
    // is gone or false, so an old answer can't touch the new state.
    s.fetch(language, [alive, language](bool ok) {
        if (auto a = alive.lock(); a && *a) Arrived(language, ok);
    });
}

void Arrived(const std::string& language, bool ok) {
    State& s = S();
    s.fetching.erase(language);
    if (s.wanted != language) return; // fetched ahead, or no longer wanted: kept for later
    s.wanted.clear();
    // Taken out of the state before it runs, so the callback can itself call UseOrFetch without
    // its new wish being wiped.
    std::function<void()> changed = std::move(s.changed);
    s.changed = nullptr;
    const std::string& current = Locale::language();
    if (!ok) {
        Log::Warn("locale: the table of " + language + " could not be had (offline?); the game stays in " +
                  current);
        return;
    }
    // Use reads the table from its asset path, so a fetch must have put the file there before it
    // reports success.
    if (language != current && Locale::Use(language) && changed) changed();
}

const StringTable& Fallback() {
    State& s = S();
    if (!s.fallbackRead) {
        // Set before the read, so a failed read is warned about once and not tried again at every
        // lookup.
        s.fallbackRead = true;
        std::string error;
        if (!Read(Locale::kFallback, s.fallback, error)) Log::Warn("locale: " + error);
    }
    return s.fallback;
}

// Makes the fallback current when a reader comes before any successful Use. The revision stays the
// same.
void EnsureChosen() {
    State& s = S();
    if (s.chosen) return;
    s.chosen = true;
    s.current = Fallback();
}

} // namespace

bool Locale::Use(const std::string& language, std::string* error) {
    State& s = S();
    // Choosing the current language again leaves the revision alone, so nothing refreshes
    // needlessly.
    if (s.chosen && s.current.language == language) return true;
    StringTable table;
    std::string message;
    if (language == kFallback) {
        table = Fallback();
        if (table.language.empty()) message = "no table for " + language;
    } else if (!Read(language, table, message)) {
        // message says what went wrong
    }
    if (!message.empty()) {
        if (error)
            *error = message;
        else
            Log::Warn("locale: " + message);
        return false;
    }
    // Reached only with a table read successfully; every failure returns above and leaves the
    // current language in place.
    s.current = std::move(table);
    s.chosen = true;
    ++s.revision;
    return true;
}

void Locale::SetTableFetch(TableFetch fetch) {
    S().fetch = std::move(fetch);
}

void Locale::UseOrFetch(const std::string& language, std::function<void()> changed) {
    State& s = S();
    if (!Fetchable(language)) {
        // At hand (or not to be had at all): as Use, and no earlier wish is waited for any longer.
        s.wanted.clear();
        s.changed = nullptr;
        if (language == Locale::language()) return;
        if (Use(language) && changed) changed();
        return;
    }
    // The latest wish replaces an earlier one. If "de" is on its way and "fr" is then fetched too,
    // the arrival of "de" switches nothing and "fr" does. The wish is set before StartFetch
    // because the fetch may answer at once.
    s.wanted = language;
    s.changed = std::move(changed);
    StartFetch(language);
}

void Locale::Prefetch(const std::string& language) {
    // No wish is recorded, so the arrival alone does not change the language.
    if (Fetchable(language)) StartFetch(language);
}

bool Locale::fetching() {
    return !S().fetching.empty();
}

const std::string& Locale::language() {
    EnsureChosen();
    return S().current.language;
}

const StringTable& Locale::table() {
    EnsureChosen();
    return S().current;
}

uint32_t Locale::revision() {
    return S().revision;
}

bool Locale::Has(std::string_view id) {
    return table().Find(id) != nullptr || Fallback().Find(id) != nullptr;
}

std::string Locale::Format(std::string_view id, int64_t n) {
    const StringTable& t = table();
    if (const std::string* text = t.Pick(id, n)) return t.Fill(*text, n);
    // A fallback text is still filled in by the current table, so its numbers follow the chosen
    // language.
    if (const std::string* text = Fallback().Pick(id, n)) return t.Fill(*text, n);
    return std::string(id);
}

std::string Locale::Text(std::string_view id) {
    return Format(id, 0);
}

std::string Locale::Number(int64_t n) {
    return table().Number(n);
}

std::string Locale::Percent(int64_t n) {
    return table().Percent(n);
}

const std::vector<std::string>& Locale::available() {
    State& s = S();
    if (!s.availableRead) {
        s.availableRead = true;
        std::string error;
        if (!ReadLanguageList(SceneManager::assetRoot() + "/assets/strings/languages.json", s.available,
                              error)) {
            Log::Warn("locale: " + error);
            // Without a readable list the game offers only the fallback, which also leaves nothing
            // to fetch.
            s.available = {kFallback};
        }
    }
    return s.available;
}

std::string Locale::NameOf(const std::string& language) {
    State& s = S();
    auto it = s.names.find(language);
    if (it != s.names.end()) return it->second;
    std::string name;
    if (language == S().current.language && s.chosen) {
        name = s.current.name;
    } else {
        StringTable t;
        std::string error;
        if (Read(language, t, error)) name = t.name;
    }
    s.names.emplace(language, name);
    return name;
}

void Locale::SetSystemLanguages(std::vector<std::string> tags) {
    S().system = std::move(tags);
}

const std::vector<std::string>& Locale::systemLanguages() {
    return S().system;
}

void Locale::Reset() {
    // The count goes on across the reset, say from 4 to 5, so text stamped before it is seen as
    // out of date. Starting again at 1 could match an old stamp.
    const uint32_t revision = S().revision + 1;
    *S().alive = false;
    S() = State{};
    S().revision = revision;
}

} // namespace engine::locale
