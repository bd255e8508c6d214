/*
 * Turns the JSON string files into a StringTable or a list of language tags, checking them on the
 * way. Both readers load through Parse, which guarantees an object at the top, then check each
 * value's type before converting it. The first problem ends the read with false and a message in
 * error.
 */
#include "engine/locale/StringTableFile.h"

#include <nlohmann/json.hpp>

#include "engine/core/File.h"

namespace engine {
namespace {

using Json = nlohmann::json;

bool Parse(const std::string& path, Json& doc, std::string& error) {
    std::string text;
    if (!ReadFileText(path, text)) {
        error = path + ": cannot read the file";
        return false;
    }
    try {
        // The last two arguments make bad input throw, which the catch turns into a message, and
        // let the files contain comments.
        doc = Json::parse(text, nullptr, true, true);
    } catch (const std::exception& e) {
        error = path + ": bad JSON: " + e.what();
        return false;
    }
    if (!doc.is_object()) {
        error = path + ": expected an object";
        return false;
    }
    return true;
}

// Always returns false, so that a caller can report and leave in one return statement.
bool Fail(std::string& error, const std::string& path, const std::string& key, const std::string& what) {
    error = path + ": /" + key + ": " + what;
    return false;
}

} // namespace

bool ReadStringTable(const std::string& path, const std::string& language, locale::StringTable& out,
                     std::string& error) {
    Json doc;
    if (!Parse(path, doc, error)) return false;
    // Old contents go only once the file has parsed. The table is then filled key by key, so after
    // a later failure it may hold part of the file; use it only when the result is true.
    out = locale::StringTable{};
    out.language = language;
    static const char* kCategories[] = {"zero", "one", "two", "few", "many", "other"};
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "@groupMin") {
            // The type test must come first, since get<int> throws on a value such as a string.
            if (!v.is_number_integer() || v.get<int>() < 1 || v.get<int>() > 4)
                return Fail(error, path, key, "expected an integer from 1 to 4");
            out.groupMin = v.get<int>();
            continue;
        }
        // A leading @ is reserved for settings, so no text id can start with it; a misspelt
        // setting is an error instead of becoming a text.
        if (!key.empty() && key[0] == '@') {
            if (!v.is_string()) return Fail(error, path, key, "expected a string");
            const std::string s = v.get<std::string>();
            if (key == "@name")
                out.name = s;
            else if (key == "@glyphs")
                out.glyphPack = s;
            else if (key == "@group")
                out.group = s;
            else if (key == "@percent")
                out.percent = s;
            else
                return Fail(error, path, key, "unknown setting");
            continue;
        }
        locale::StringEntry entry;
        if (v.is_string()) {
            entry.text = v.get<std::string>();
        } else if (v.is_object()) {
            for (auto form = v.begin(); form != v.end(); ++form) {
                bool known = false;
                for (const char* c : kCategories)
                    known = known || form.key() == c;
                // The message path names the form as well, as in /id/form.
                if (!known) return Fail(error, path, key + "/" + form.key(), "not a plural category");
                if (!form.value().is_string())
                    return Fail(error, path, key + "/" + form.key(), "expected a string");
                entry.plural[form.key()] = form.value().get<std::string>();
            }
            // This also rejects an empty object, which Pick would otherwise take for a single
            // text, and it ensures that Pick's fallback finds a form.
            if (!entry.plural.count("other")) return Fail(error, path, key, "plural forms need \"other\"");
        } else {
            return Fail(error, path, key, "expected a string or plural forms");
        }
        out.entries.emplace(key, std::move(entry));
    }
    // Checked after the loop because keys may come in any order; an empty name counts as missing
    // too.
    if (out.name.empty()) return Fail(error, path, "@name", "missing");
    return true;
}

bool ReadLanguageList(const std::string& path, std::vector<std::string>& out, std::string& error) {
    Json doc;
    if (!Parse(path, doc, error)) return false;
    const auto it = doc.find("languages");
    if (it == doc.end() || !it->is_array() || it->empty())
        return Fail(error, path, "languages", "expected an array of language tags");
    // A missing or empty list leaves out untouched, but a bad tag further on leaves the tags read
    // before it.
    out.clear();
    for (const Json& v : *it) {
        if (!v.is_string() || v.get<std::string>().empty())
            return Fail(error, path, "languages", "expected an array of language tags");
        out.push_back(v.get<std::string>());
    }
    return true;
}

} // namespace engine
