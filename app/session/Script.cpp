/*
 * Turns the text of a script into a list of ScriptCommand values and reads such text from disk
 * with a size cap. ParseScript goes line by line: it splits a line into words, looks the command
 * up in kCommands, checks its argument count and then its arguments, and stops at the first error.
 * Messages pass through EscapeControlBytes because they quote the script's own bytes. Reading and
 * parsing are separate steps, and ReadTextFile also serves other kinds of text file, named in its
 * messages by the what argument.
 */
#include "app/session/Script.h"

#include "app/session/Numbers.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// A carriage return counts as white space here, so lines that end in CRLF split like the others.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// The whole word must be consumed, so "12x" is refused, and a number too large for int64_t fails
// through ec.
bool ParseFrame(const std::string& text, int64_t& frame) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), frame);
    return ec == std::errc() && end == text.data() + text.size() && frame >= 1;
}

// Read as a double, so that a number too small for a float (1e-50) is still a number: it becomes
// the nearest float.
bool ParseCoordinate(const std::string& text, float& value) {
    double number = 0.0;
    if (!ParseDecimal(text, number) || !std::isfinite(number)) return false;
    value = static_cast<float>(number);
    return true;
}

// The input names letters in small case; a script may write either.
std::string KeyName(const std::string& word) {
    if (word.size() == 1 && word[0] >= 'A' && word[0] <= 'Z')
        return std::string(1, static_cast<char>(word[0] - 'A' + 'a'));
    return word;
}

struct Arity {
    const char* name;
    ScriptOp op;
    size_t args;
};

// The count is of the words after the command name; for dump it is a minimum. A ScriptOp without a
// row here cannot come out of ParseScript.
constexpr Arity kCommands[] = {
    {"down", ScriptOp::Down, 2}, {"move", ScriptOp::Move, 2},   {"up", ScriptOp::Up, 0},
    {"key", ScriptOp::Key, 1},   {"focus", ScriptOp::Focus, 1}, {"press", ScriptOp::Press, 1},
    {"dump", ScriptOp::Dump, 1}, {"store", ScriptOp::Store, 0}, {"quit", ScriptOp::Quit, 0},
};

std::string ArgumentsText(size_t n) {
    if (n == 0) return "no arguments";
    if (n == 1) return "one argument";
    return std::to_string(n) + " arguments";
}

} // namespace

// Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable, while byte 0x1b becomes the
// four characters \x1b. A backslash is not escaped, so the result is for display and cannot be
// reliably turned back.
std::string EscapeControlBytes(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 up would be negative and fail the test against
        // 0x20 without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
            continue;
        }
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xf];
    }
    return out;
}

// Letters match in small case only, so a script's word goes through KeyName first.
bool IsKnownKeyName(const std::string& name) {
    if (name.size() == 1) return (name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9');
    static const char* const kNamed[] = {"Escape", "Space", "Return", "Tab", "Backspace",
                                         "Delete", "Left",  "Right",  "Up",  "Down"};
    for (const char* n : kNamed)
        if (name == n) return true;
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int number = 0;
        auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
        // Accepts F1 to F12. The test on name[1] refuses a leading zero, as in F01, which would
        // otherwise read as 1.
        return ec == std::errc() && end == name.data() + name.size() && name[1] != '0' && number >= 1 &&
               number <= 12;
    }
    return false;
}

// Text with no commands, such as an empty file or comments alone, parses successfully to an empty
// list.
ScriptParse ParseScript(const std::string& text) {
    ScriptParse result;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    int64_t lastFrame = 0;
    // Clearing the commands keeps a failed parse from handing out the first part of a script; ok
    // is still false here, as it is set only after the last line.
    auto fail = [&](const std::string& message) {
        result.error = "script:" + std::to_string(lineNumber) + ": " + EscapeControlBytes(message);
        result.commands.clear();
        return result;
    };
    while (std::getline(in, raw)) {
        ++lineNumber;
        // A # starts a comment anywhere in a line, so no argument can contain one, not even the
        // name given to dump.
        if (const size_t hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        const std::vector<std::string> words = Words(raw);
        if (words.empty()) continue;

        ScriptCommand command;
        command.line = lineNumber;
        if (!ParseFrame(words[0], command.frame))
            return fail("\"" + words[0] + "\" is not a frame number (1 or more)");
        // Equal frame numbers are allowed, and commands of one frame keep the order of their
        // lines.
        if (command.frame < lastFrame)
            return fail("frame " + std::to_string(command.frame) + " comes after frame " +
                        std::to_string(lastFrame) + "; frames must not go down");
        if (words.size() < 2) return fail("missing command after the frame number");

        const Arity* arity = nullptr;
        for (const Arity& a : kCommands)
            if (words[1] == a.name) arity = &a;
        if (!arity) return fail("unknown command \"" + words[1] + "\"");
        command.op = arity->op;
        const size_t given = words.size() - 2;
        // An object name may hold spaces: dump takes the rest of the line.
        const bool restOfLine = command.op == ScriptOp::Dump && given >= 1;
        if (given != arity->args && !restOfLine)
            return fail(std::string(arity->name) + " takes " + ArgumentsText(arity->args) + ", got " +
                        std::to_string(given));

        switch (command.op) {
        case ScriptOp::Down:
        case ScriptOp::Move:
            if (!ParseCoordinate(words[2], command.x) || !ParseCoordinate(words[3], command.y))
                return fail(std::string(arity->name) + ": \"" + words[2] + " " + words[3] +
                            "\" is not a pair of numbers");
            // Both ends are allowed. The test sees the value after rounding to float, so
            // 1.00000001 becomes 1 and passes.
            if (command.x < 0.0f || command.x > 1.0f || command.y < 0.0f || command.y > 1.0f)
                return fail(std::string(arity->name) + ": coordinates must lie in 0..1, got " + words[2] +
                            " " + words[3]);
            break;
        case ScriptOp::Key:
            command.name = KeyName(words[2]);
            if (!IsKnownKeyName(command.name)) return fail("key: unknown key name \"" + words[2] + "\"");
            break;
        case ScriptOp::Focus:
            if (words[2] != "lost" && words[2] != "gained")
                return fail("focus: expected lost or gained, got \"" + words[2] + "\"");
            command.focused = words[2] == "gained";
            break;
        case ScriptOp::Press: {
            const std::string& target = words[2];
            // Splitting at the last dot lets the type hold dots itself: "a.b.Run" gives the name
            // "a.b" and the operation "Run". The test below refuses an empty half.
            const size_t dot = target.rfind('.');
            if (dot == std::string::npos || dot == 0 || dot + 1 == target.size())
                return fail("press: expected TYPE.OPERATION, got \"" + target + "\"");
            command.name = target.substr(0, dot);
            command.operation = target.substr(dot + 1);
            break;
        }
        case ScriptOp::Dump: {
            // The name is cut from raw because splitting into words loses the spacing inside it.
            // In "3 dump Big  Door " the command is at 2, from is 7 and to is 15, which gives the
            // nine characters "Big  Door". At least one argument word is present by now, so from
            // and to are valid positions.
            const size_t commandAt = raw.find(words[1], raw.find(words[0]) + words[0].size());
            const size_t from = raw.find_first_not_of(" \t\r", commandAt + words[1].size());
            const size_t to = raw.find_last_not_of(" \t\r");
            command.name = raw.substr(from, to - from + 1);
            break;
        }
        // These need no arguments checked or have no row in kCommands. With no default case, a
        // compiler that checks switches over enums can point out a newly added ScriptOp.
        case ScriptOp::Up:
        case ScriptOp::Store:
        case ScriptOp::Quit:
        case ScriptOp::DownAt:
        case ScriptOp::MoveAt:
        case ScriptOp::Cancel:
        case ScriptOp::ButtonDown:
        case ScriptOp::ButtonUp:
        case ScriptOp::Screen:
        case ScriptOp::Motion:
            break;
        }
        lastFrame = command.frame;
        result.commands.push_back(std::move(command));
    }
    result.ok = true;
    return result;
}

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
    return ReadTextFile(path, "script", text, error);
}

bool ReadTextFile(const std::string& path, const std::string& what, std::string& text, std::string& error) {
    std::error_code ec;
    // status follows symbolic links, so a link to a regular file is accepted. Checking the kind
    // before opening matters because opening a named pipe could block until something writes to
    // it.
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = "cannot read the " + what + " \"" + path + "\"";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "the " + what + " \"" + path + "\" is not a regular file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the " + what + " \"" + path + "\"";
        return false;
    }
    // Read in pieces and stop one byte past the cap: a file that grows while read is still caught.
    text.clear();
    char piece[1 << 16];
    while (in && text.size() <= kMaxScriptBytes) {
        in.read(piece, sizeof piece);
        // The last read usually comes up short and puts the stream in a failed state, which ends
        // the loop; gcount still tells how many bytes it delivered. An empty file gives empty text
        // and true.
        text.append(piece, static_cast<size_t>(in.gcount()));
    }
    if (text.size() > kMaxScriptBytes) {
        error = "the " + what + " \"" + path + "\" is larger than " + std::to_string(kMaxScriptBytes >> 20) +
                " MiB";
        text.clear();
        return false;
    }
    return true;
}
