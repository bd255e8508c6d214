/*
 * Runs one store command in a fixed order: parse the options, check the words, settle the
 * directory, open the store, then act on the verb. Each refusal returns at once with its reason on
 * err, which leaves out for the results of list and get alone. A typed value for set is converted
 * while the words are checked, and the optional that ends up filled later picks the setter.
 */
#include "app/cli/StoreCommand.h"

#include "app/session/Options.h"

#include "engine/core/Log.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/SqliteStore.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <optional>

namespace {

constexpr int kExitDone = 0;
constexpr int kExitNotSaved = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoKey = 3;

const char* const kUsage = "usage: tetherblade store list|get KEY|set KEY int|float|string VALUE|clear "
                           "[--data-dir DIR]";

// The whole text must be the number; from_chars takes no sign '+', spaces or trailing text.
std::optional<int32_t> ParseInt(const std::string& text) {
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "12x" parses as 12 without an error but stops before the x, while
    // 2147483648 and an empty text set ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(const std::string& text) {
    float value = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reads "inf" and "nan" as valid floats, so only the isfinite test turns them away;
    // 1e39 already fails through ec.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The shortest text that reads back as the same float.
std::string FormatFloat(float value) {
    char buffer[64];
    // to_chars writes no terminating zero, so the string is built from the range up to end.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string FormatValue(const engine::StoreEntry& entry) {
    switch (entry.kind) {
    case engine::StoreKind::Int:
        return std::to_string(entry.intValue);
    case engine::StoreKind::Float:
        return FormatFloat(entry.floatValue);
    case engine::StoreKind::String:
        return entry.stringValue;
    }
    return "";
}

int Usage(std::ostream& err, const std::string& message) {
    // An empty message, as when no words were given, prints the usage line alone.
    if (!message.empty()) err << "store: " << message << "\n";
    err << kUsage << "\n";
    return kExitUsage;
}

// Forwards the store's warnings to the command's error stream while the command runs.
class WarningForward : public engine::LogSink {
public:
    // The sink is registered exactly as long as this object lives, so every return path of the
    // command takes it out of the log again. The stream must outlive the object, which keeps only
    // a reference.
    explicit WarningForward(std::ostream& err) : err_(err) { engine::Log::AddSink(this); }
    ~WarningForward() override { engine::Log::RemoveSink(this); }
    void Write(std::string_view line) override { err_ << line << "\n"; }

private:
    std::ostream& err_;
};

// Gives set and clear their exit code by asking the store after the write, so call it last.
int Saved(const engine::SqliteStore& store, std::ostream& err) {
    if (store.IsSaved()) return kExitDone;
    err << "store: the change could not be saved to \"" << store.FilePath() << "\"\n";
    return kExitNotSaved;
}

} // namespace

int RunStoreCommand(const std::vector<std::string>& args, const std::string& dataDir) {
    return RunStoreCommand(args, dataDir, std::cout, std::cerr);
}

int RunStoreCommand(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out,
                    std::ostream& err) {
    RunOptionsParse parsed = ParseRunOptions(args, RunMode::Store);
    if (!parsed.ok) return Usage(err, parsed.error);
    // This refers into parsed, which has to stay alive until the function ends.
    const std::vector<std::string>& words = parsed.options.words;
    std::string directory = parsed.options.session.dataDir.empty() ? dataDir : parsed.options.session.dataDir;
    if (words.empty()) return Usage(err, "");
    const std::string& verb = words[0];

    // Check the words before opening the store, so that a bad command leaves no file behind.
    std::optional<int32_t> intValue;
    std::optional<float> floatValue;
    if (verb == "list" || verb == "clear") {
        if (words.size() != 1) return Usage(err, verb + " takes no arguments");
    } else if (verb == "get") {
        if (words.size() != 2) return Usage(err, "get takes one KEY");
    } else if (verb == "set") {
        // The verb counts as a word, so KEY, KIND and VALUE make four; a value with spaces must
        // arrive as one argument.
        if (words.size() != 4) return Usage(err, "set takes KEY KIND VALUE");
        const std::string& kind = words[2];
        const std::string& text = words[3];
        if (kind == "int") {
            intValue = ParseInt(text);
            if (!intValue) return Usage(err, "\"" + text + "\" is not a 32-bit signed integer");
        } else if (kind == "float") {
            floatValue = ParseFloat(text);
            if (!floatValue) return Usage(err, "\"" + text + "\" is not a finite 32-bit float");
        } else if (kind != "string") {
            return Usage(err, "unknown kind \"" + kind + "\" (int, float or string)");
        }
    } else {
        return Usage(err, "unknown command \"" + verb + "\"");
    }

    // The default is asked for only when neither --data-dir nor dataDir named a directory. It can
    // come back empty too, hence the second test.
    if (directory.empty()) directory = engine::DefaultDataDirectory();
    if (directory.empty()) return Usage(err, "no data directory is known; pass --data-dir DIR");

    // Declared before the store so that warnings from opening it are forwarded, and, as locals are
    // destroyed in reverse order, those from closing it as well.
    WarningForward forward(err);
    engine::SqliteStore store(directory);
    if (!store.IsOpen()) {
        err << "store: cannot open the store \"" << store.FilePath() << "\"\n";
        // A store that does not open shares exit code 1 with a failed save, even for list and get.
        return kExitNotSaved;
    }
    if (verb == "list") {
        for (const engine::StoreEntry& entry : store.List())
            out << entry.key << '\t' << engine::StoreKindName(entry.kind) << '\t' << FormatValue(entry)
                << '\n';
        return kExitDone;
    }
    if (verb == "get") {
        const std::string& key = words[1];
        // The words of get name no kind, so the entry is looked up in the full list, which carries
        // the kind along. This also tells a missing key, exit code 3, from a stored 0 or empty
        // string.
        for (const engine::StoreEntry& entry : store.List()) {
            if (entry.key != key) continue;
            out << FormatValue(entry) << '\n';
            return kExitDone;
        }
        err << "store: no key \"" << key << "\"\n";
        return kExitNoKey;
    }
    if (verb == "clear") {
        store.DeleteAll();
        return Saved(store, err);
    }
    const std::string& key = words[1];
    // The tests ask whether a value is present, not what it is, so "set K int 0" still reaches
    // SetInt. Both are empty only for kind string, whose text is stored as typed.
    if (intValue)
        store.SetInt(key, *intValue);
    else if (floatValue)
        store.SetFloat(key, *floatValue);
    else
        store.SetString(key, words[3]);
    return Saved(store, err);
}
