/*
 * Runs one command against the key-value store: list, get, set or clear. The words are checked in
 * full and set's value is parsed first, then the data directory is settled, and only then is the
 * store opened. Results go to out and complaints to err, including log lines forwarded while the
 * store is open. The commands that change data end in Saved, which turns the store's own state
 * into the exit code.
 */
#include "app/cli/StoreCommand.h"

#include "app/session/Options.h"

#include "engine/core/Log.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/sqlite/SqliteStore.h"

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
    // Both tests are needed: "12x" parses as 12 but stops before the end, and 2147483648 is
    // reported as out of range through ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(const std::string& text) {
    float value = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts "inf" and "nan" as floats, so isfinite has to turn them away; "1e39"
    // already fails through ec.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The shortest text that reads back as the same float.
std::string FormatFloat(float value) {
    char buffer[64];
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

// Takes an unsigned char so that bytes from 0x80 up, which belong to multi-byte UTF-8, do not turn
// negative and pass as below 0x20.
bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

// Length of the well-formed UTF-8 sequence at text[i], 0 when there is none.
size_t Utf8Length(const std::string& text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // The high bits of the first byte give the length: 0xe2 >> 4 is 0xe, so three bytes. A
    // continuation byte such as 0x80 matches no row and gives 0.
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xe  ? 3
                    : (lead >> 3) == 0x1e ? 4
                                          : 0;
    // Must come before the loop, which would otherwise read past the end of a sequence cut short.
    if (length == 0 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xc0) != 0x80) return 0;
    if (length == 2 && lead < 0xc2) return 0;                         // overlong
    if (length == 3 && lead == 0xe0 && byte(i + 1) < 0xa0) return 0;  // overlong
    if (length == 3 && lead == 0xed && byte(i + 1) >= 0xa0) return 0; // surrogate
    // Four-byte sequences must lie between U+10000 and U+10FFFF: f0 followed by less than 90 is
    // overlong, and f4 followed by 90 or more is beyond the last code point.
    if (length == 4 &&
        (lead > 0xf4 || (lead == 0xf0 && byte(i + 1) < 0x90) || (lead == 0xf4 && byte(i + 1) >= 0x90)))
        return 0;
    return length;
}

// A key or value as one field of a list line: as it is when that is plain text (no control
// characters, well-formed UTF-8, not starting with a quote), else in double quotes with \t, \n,
// \r, \", \\ and \xHH escapes. An empty key shows as "".
std::string ListField(const std::string& text, bool quoteEmpty) {
    // A leading quote forces quoting, so a field that starts with one is known to be escaped. A
    // backslash alone does not: a\b is printed as it is.
    bool plain = !(quoteEmpty && text.empty()) && (text.empty() || text[0] != '"');
    for (size_t i = 0; plain && i < text.size();) {
        const size_t length = Utf8Length(text, i);
        // A length of 0 also clears plain, which ends the loop; i would not advance otherwise.
        plain = length > 0 && !IsControl(static_cast<unsigned char>(text[i]));
        i += length;
    }
    if (plain) return text;
    static const char* const kHex = "0123456789abcdef";
    std::string quoted = "\"";
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t length = Utf8Length(text, i);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\r') {
            quoted += "\\r";
        } else if (length == 0 || IsControl(c)) {
            // One byte becomes two hex digits, high half first: 0x07 gives \x07. For malformed
            // UTF-8 only this byte is escaped, and reading resumes at the next.
            quoted += "\\x";
            quoted += kHex[c >> 4];
            quoted += kHex[c & 15];
        } else {
            // A whole well-formed sequence is copied at once, and continue skips the single-byte
            // step below.
            quoted.append(text, i, length);
            i += length;
            continue;
        }
        ++i;
    }
    return quoted + "\"";
}

int Usage(std::ostream& err, const std::string& message) {
    if (!message.empty()) err << "store: " << message << "\n";
    err << kUsage << "\n";
    return kExitUsage;
}

// Forwards the store's warnings to the command's error stream while the command runs.
class WarningForward : public engine::LogSink {
public:
    // The log is given a pointer to this object, so the destructor must take it out again before
    // the object is gone.
    explicit WarningForward(std::ostream& err) : err_(err) { engine::Log::AddSink(this); }
    ~WarningForward() override { engine::Log::RemoveSink(this); }
    void Write(std::string_view line) override { err_ << line << "\n"; }

private:
    std::ostream& err_;
};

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
    const std::vector<std::string>& words = parsed.options.words;
    // A directory named in args wins over the caller's dataDir; the default directory is asked for
    // only after the words have passed.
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
        if (words.size() != 4) return Usage(err, "set takes KEY KIND VALUE");
        // A key must print as itself in a list line: not empty, no tab, newline or other control.
        const std::string& key = words[1];
        if (key.empty()) return Usage(err, "the KEY is empty");
        // The message shows the key through ListField, so a tab appears as \t and does not reach
        // the terminal raw.
        for (unsigned char c : key)
            if (IsControl(c))
                return Usage(err, "the KEY " + ListField(key, true) + " holds a control character");
        const std::string& kind = words[2];
        const std::string& text = words[3];
        // The optional that gets filled also records the kind for the write at the end; for
        // "string" both stay empty.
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

    if (directory.empty()) directory = engine::DefaultDataDirectory();
    if (directory.empty()) return Usage(err, "no data directory is known; pass --data-dir DIR");

    // Declared before the store so that it is registered while the store opens and, as locals are
    // destroyed in reverse order, still there when the store closes.
    WarningForward forward(err);
    engine::SqliteStore store(directory);
    if (!store.IsOpen()) {
        err << "store: cannot open the store \"" << store.FilePath() << "\"\n";
        return kExitNotSaved;
    }
    if (verb == "list") {
        // One line per entry: key, kind and value, separated by tabs. Escaping keeps tabs and
        // newlines inside a field from breaking that layout. An empty key shows as "", an empty
        // value as nothing.
        for (const engine::StoreEntry& entry : store.List())
            out << ListField(entry.key, true) << '\t' << engine::StoreKindName(entry.kind) << '\t'
                << ListField(FormatValue(entry), false) << '\n';
        return kExitDone;
    }
    if (verb == "get") {
        const std::string& key = words[1];
        // Looks through the listing because an entry carries its kind, which FormatValue needs.
        // The value is printed unescaped, unlike in list, so a newline in it comes out as a
        // newline.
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
    // Tests whether the optional is filled, not its number, so a value of 0 is still stored as an
    // int.
    if (intValue)
        store.SetInt(key, *intValue);
    else if (floatValue)
        store.SetFloat(key, *floatValue);
    else
        store.SetString(key, words[3]);
    return Saved(store, err);
}
