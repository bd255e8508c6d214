/*
 * Writes a run as text and reads such text back. The writer collects a frame's inputs and commands
 * in pending_ after BeginFrame; EndInputs moves them, with the frame's time, into the open piece,
 * and full pieces form a ring whose front can be dropped. Text and WriteTo put out the same bytes,
 * the second without allocating, so that a crash handler can use it. ParseRecording feeds the
 * lines one by one to Reader, which keeps the state between them, and stops at the first error. A
 * change to what the writer puts into a line needs its match in Reader.
 */
#include "app/session/Recording.h"

#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/session/Numbers.h"
#include "engine/input/InputEvents.h"

// The build's id is made at build time from the source revision (cmake/BuildId.cmake).
#if __has_include("tb_build_id.h")
#include "tb_build_id.h"
#endif
#ifndef TB_BUILD_ID
#define TB_BUILD_ID "unknown"
#endif

namespace {

constexpr const char* kMagic = "tetherblade-replay";
// Reader refuses any other number, so raising this makes the recordings already written unreadable
// to the new build.
constexpr int kFormat = 1;
// 16384 bytes of times and events together. The ring drops whole pieces, so this is also about the
// step by which it shrinks.
constexpr size_t kPieceBytes = 16u << 10;

// to_chars without a precision gives the fewest digits that read back as the same value, so a
// replay computes with the very numbers of the run. The type matters: 0.1f is "0.1" as a float but
// would be "0.10000000149011612" as a double.
template <class T> std::string Shortest(T value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

// JSON escapes keep quotes and line breaks inside one line. With the replace handler a byte that
// is not valid UTF-8 becomes the replacement character; the default handler would throw.
std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A language tag as one word of the header: bytes other than letters, digits, '-' and '_' as %XX
// (a system's tags have none, but whatever it says is kept exactly).
std::string EncodedTag(const std::string& tag) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : tag) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '_') {
            out += ch;
        } else {
            // A '.' (0x2E) becomes "%2E": 2 from the high four bits, E from the low four. A comma
            // is escaped the same way, so the commas in the header can separate the tags.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Undoes EncodedTag. Both digits after a '%' must be there: "%2" is too short, and "%2g" stops
// from_chars before i + 3. An empty tag is refused, which is how a stray comma in the list is
// noticed.
bool DecodedTag(const std::string& word, std::string& tag) {
    tag.clear();
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            tag += word[i];
            continue;
        }
        unsigned value = 0;
        if (i + 3 > word.size()) return false;
        auto [end, ec] = std::from_chars(word.data() + i + 1, word.data() + i + 3, value, 16);
        if (ec != std::errc() || end != word.data() + i + 3) return false;
        tag += static_cast<char>(value);
        i += 2;
    }
    return !tag.empty();
}

// write may take only part of the data, so the loop sends the rest. Nothing here allocates, as
// WriteTo needs.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

const char* BuildId() {
    return TB_BUILD_ID;
}

std::string ShortestDecimal(double value) {
    return Shortest(value);
}

std::string ShortestDecimal(float value) {
    return Shortest(value);
}

// --- writing ----------------------------------------------------------------------------------

RecordingWriter::RecordingWriter(double keepSeconds, size_t keepBytes)
    : keepSeconds_(keepSeconds), keepBytes_(keepBytes) {
    // A piece is open from the start, so the other methods can rely on pieces_.back().
    OpenPiece();
    pending_.reserve(256);
}

void RecordingWriter::OpenPiece() {
    // Takes over the text buffers of the last dropped piece, if there is one, so that a ring that
    // has reached its size need not keep allocating new ones. firstFrame 0 marks a piece without a
    // frame.
    Piece& fresh = pieces_.emplace_back(std::move(spare_));
    spare_ = Piece{};
    fresh.times.clear();
    fresh.events.clear();
    fresh.seconds = 0.0;
    fresh.firstFrame = 0;
    // A piece closes once its two texts reach kPieceBytes; a frame adds far less than the margin.
    fresh.times.reserve(kPieceBytes + 256);
    fresh.events.reserve(kPieceBytes + 256);
}

// Replaces the whole header, which is kept apart from the pieces and so survives their dropping.
// Build, scene and platform must be single words because Reader splits at white space, as in
// "tetherblade-replay 1 build B seed 7 scene boot platform P screen 540 960 dev 0".
void RecordingWriter::SetHeader(const RecordingHeader& h, const std::vector<engine::StoreEntry>& store) {
    header_ = std::string(kMagic) + " " + std::to_string(kFormat) + " build " + h.build + " seed " +
              std::to_string(h.seed) + " scene " + h.scene + " platform " + h.platform + " screen " +
              Shortest(h.screenWidth) + " " + Shortest(h.screenHeight) + " dev " + (h.developer ? "1" : "0");
    // The optional fields only when they say something: a run told nothing of the system's
    // languages or motion writes the header older builds wrote.
    if (!h.languages.empty()) {
        header_ += " languages ";
        for (size_t i = 0; i < h.languages.size(); ++i)
            header_ += (i ? "," : "") + EncodedTag(h.languages[i]);
    }
    if (h.reducedMotion) header_ += " motion reduced";
    header_ += "\n";
    for (const engine::StoreEntry& e : store) {
        header_ += "stored " + Quoted(e.key) + " " + engine::StoreKindName(e.kind) + " ";
        switch (e.kind) {
        case engine::StoreKind::Int:
            header_ += std::to_string(e.intValue);
            break;
        case engine::StoreKind::Float:
            header_ += Shortest(e.floatValue);
            break;
        case engine::StoreKind::String:
            header_ += Quoted(e.stringValue);
            break;
        }
        header_ += "\n";
    }
}

void RecordingWriter::BeginFrame(int64_t frame) {
    frame_ = frame;
}

// Starts a line and leaves it open: the caller adds the arguments and the line break. A command
// with arguments carries its own trailing space.
void RecordingWriter::Line(const char* command) {
    pending_ += std::to_string(frame_);
    pending_ += ' ';
    pending_ += command;
}

void RecordingWriter::Input(const engine::InputEvent& e) {
    using Kind = engine::InputEvent::Kind;
    // Before the first frame the platform is still setting up (the screen it opens is in the
    // header); the first frame's own input starts the recording.
    if (frame_ == 0) return;
    switch (e.kind) {
    case Kind::Down:
    case Kind::Move:
    case Kind::Screen:
        Line(e.kind == Kind::Down ? "d " : e.kind == Kind::Move ? "m " : "screen ");
        pending_ += Shortest(e.x);
        pending_ += ' ';
        pending_ += Shortest(e.y);
        break;
    case Kind::Up:
        Line("u");
        break;
    case Kind::Cancel:
        Line("c");
        break;
    case Kind::ButtonDown:
    case Kind::ButtonUp:
        Line("b ");
        pending_ += std::to_string(e.button);
        pending_ += e.kind == Kind::ButtonDown ? " down" : " up";
        break;
    // The return for a refused key comes before Line, so it leaves no half line in pending_.
    case Kind::Key:
        // A platform's key name is one word; anything else could not be read back.
        if (e.key.empty() || e.key.find_first_of(" \t\r\n#") != std::string_view::npos) return;
        Line("key ");
        pending_ += e.key;
        break;
    case Kind::Focus:
        Line(e.focused ? "focus gained" : "focus lost");
        break;
    }
    pending_ += '\n';
}

// Records the operations that have no input event of their own; the others add nothing here, as
// Input writes the pointer, key and focus lines.
void RecordingWriter::Command(const ScriptCommand& c) {
    switch (c.op) {
    case ScriptOp::Press:
        Line("press ");
        pending_ += c.name + "." + c.operation;
        break;
    case ScriptOp::Dump:
        Line("dump ");
        pending_ += c.name;
        break;
    case ScriptOp::Store:
        Line("store");
        break;
    case ScriptOp::Motion:
        Line(c.reduced ? "motion reduced" : "motion full");
        break;
    default:
        return;
    }
    pending_ += '\n';
}

// Writes the open run of equal frame times: three frames of 0.02 give " 0.02*3", a single one "
// 0.02". A count of 0 means no run is open, so a second call adds nothing.
void RecordingWriter::FlushTime(Piece& piece) {
    if (lastCount_ == 0) return;
    piece.times += ' ';
    piece.times += lastTime_;
    if (lastCount_ > 1) {
        piece.times += '*';
        piece.times += std::to_string(lastCount_);
    }
    lastCount_ = 0;
}

// Completes the frame set by BeginFrame; to be called once for each frame, since every call counts
// one more frame time. Times 0.02, 0.02, 0.02, 0.05 from frame 1 leave "1 dt 0.02*3" in the piece,
// while 0.05 waits in lastTime_ as a run of one.
void RecordingWriter::EndInputs(double dt) {
    Piece& piece = pieces_.back();
    if (piece.firstFrame == 0) {
        piece.firstFrame = frame_;
        piece.times += std::to_string(frame_); // into the reserved text (it is empty here)
        piece.times += " dt";
    }
    const size_t before = piece.times.size() + piece.events.size();
    // An exact comparison: times that differ in the last bit are different times to a replay.
    if (lastCount_ > 0 && dt == lastDt_) {
        ++lastCount_;
    } else {
        FlushTime(piece);
        lastDt_ = dt;
        lastTime_ = Shortest(dt);
        lastCount_ = 1;
    }
    piece.events += pending_;
    pending_.clear();
    heldBytes_ += piece.times.size() + piece.events.size() - before;
    piece.seconds += dt;
    if (piece.times.size() + piece.events.size() >= kPieceBytes) ClosePiece();
}

// Ends the open run, so that the next piece begins its own dt line and can be read when the pieces
// before it are gone.
void RecordingWriter::ClosePiece() {
    Piece& closing = pieces_.back();
    const size_t before = closing.times.size();
    FlushTime(closing);
    closing.times += '\n';
    heldBytes_ += closing.times.size() - before;
    OpenPiece();
    // Without a time to keep, the whole run stays in memory and keepBytes_ is not looked at
    // either.
    if (keepSeconds_ <= 0.0) return;
    double keptSeconds = 0.0;
    for (const Piece& p : pieces_)
        keptSeconds += p.seconds;
    // Drop the front while what stays still covers the time (and the bytes stay in bounds).
    while (pieces_.size() > 2) {
        const Piece& front = pieces_.front();
        // To keep 60 s with four closed pieces of 25 s: 100 - 25 = 75 covers it, so one goes; 75 -
        // 25 = 50 would not, so three stay.
        const bool timeCovered = keptSeconds - front.seconds >= keepSeconds_;
        // The byte limit wins over the time: above it the front goes even when less than
        // keepSeconds_ stays.
        const bool tooLarge = keepBytes_ > 0 && heldBytes_ > keepBytes_;
        if (!timeCovered && !tooLarge) break;
        keptSeconds -= front.seconds;
        heldBytes_ -= front.times.size() + front.events.size();
        // Read before the erase. With more than two pieces the second one is closed and has a
        // frame, so its firstFrame is not 0; dropped_ becomes the number of the last frame given
        // up.
        dropped_ = pieces_[1].firstFrame - 1;
        spare_ = std::move(pieces_.front());
        pieces_.erase(pieces_.begin());
    }
}

// The open run is not in the last piece yet, so it is written here the way FlushTime would,
// without changing the writer, which can go on recording. The bytes must stay the same as
// WriteTo's: a change of layout belongs in both.
std::string RecordingWriter::Text() const {
    std::string text = header_;
    if (dropped_ > 0) text += "from " + std::to_string(dropped_ + 1) + "\n";
    for (const Piece& p : pieces_) {
        text += p.times;
        if (&p == &pieces_.back() && !p.times.empty()) {
            if (lastCount_ > 0)
                text += " " + lastTime_ + (lastCount_ > 1 ? "*" + std::to_string(lastCount_) : "");
            text += "\n";
        }
        text += p.events;
    }
    text += pending_;
    text += std::to_string(frame_) + " end\n";
    return text;
}

// Runs in the crash report's signal handler, so numbers go through a stack buffer and no string is
// put together. Once a write fails, ok stops the later ones, and the result tells whether the
// whole text went out.
bool RecordingWriter::WriteTo(int fd) const {
    char number[32];
    auto write = [&](const char* data, size_t size) { return WriteAll(fd, data, size); };
    auto writeNumber = [&](int64_t value) {
        auto [end, ec] = std::to_chars(number, number + sizeof number, value);
        return ec == std::errc() && write(number, static_cast<size_t>(end - number));
    };
    bool ok = write(header_.data(), header_.size());
    if (dropped_ > 0) ok = ok && write("from ", 5) && writeNumber(dropped_ + 1) && write("\n", 1);
    for (const Piece& p : pieces_) {
        ok = ok && write(p.times.data(), p.times.size());
        if (&p == &pieces_.back() && !p.times.empty()) {
            if (lastCount_ > 0) ok = ok && write(" ", 1) && write(lastTime_.data(), lastTime_.size());
            if (lastCount_ > 1) ok = ok && write("*", 1) && writeNumber(lastCount_);
            ok = ok && write("\n", 1);
        }
        ok = ok && write(p.events.data(), p.events.size());
    }
    // After a crash within a frame this holds the input recorded for that frame, unless EndInputs
    // had already moved it into the piece.
    ok = ok && write(pending_.data(), pending_.size());
    return ok && writeNumber(frame_) && write(" end\n", 5);
}

// The open run, the from line and the end line are not counted, so Text can be longer.
size_t RecordingWriter::size() const {
    return header_.size() + heldBytes_ + pending_.size();
}

int64_t RecordingWriter::firstFrame() const {
    return dropped_ + 1;
}

// --- reading ----------------------------------------------------------------------------------

namespace {

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// ParseDecimal settles the grammar, as strtof alone would also take "inf", hexadecimal or leading
// spaces. strtof then rounds the text to a float in one step, where going through the double could
// round twice. A number too large for a float turns infinite and is refused.
bool ParseFloat(const std::string& text, float& value) {
    double check = 0.0;
    if (!ParseDecimal(text, check) || !std::isfinite(check)) return false;
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(value);
}

template <class T> bool ParseWhole(const std::string& text, T& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// A JSON string starting at text[from]; the rest of the text after it in rest.
bool ParseQuoted(const std::string& text, size_t from, std::string& value, std::string& rest) {
    if (from >= text.size() || text[from] != '"') return false;
    // A backslash takes the next character with it, so an escaped quote does not end the string.
    // After a lone backslash at the end of the text, end can pass the size, which is why the test
    // below is >=.
    size_t end = from + 1;
    while (end < text.size() && text[end] != '"')
        end += text[end] == '\\' ? 2 : 1;
    if (end >= text.size()) return false;
    const nlohmann::json parsed = nlohmann::json::parse(text.substr(from, end - from + 1), nullptr, false);
    if (!parsed.is_string()) return false;
    value = parsed.get<std::string>();
    rest = text.substr(end + 1);
    return true;
}

// Header, Stored and Frame each take one line and return "" or what is wrong with it;
// ParseRecording hands that to Fail, which adds the line number.
struct Reader {
    RecordingParse result;
    int line = 0;
    int64_t lastFrame = 0;
    int64_t timesUntil = 0; // the first frame after the last dt line's
    bool framesBegun = false;
    bool ended = false;

    RecordingParse& Fail(const std::string& message) {
        result.ok = false;
        result.error = "replay:" + std::to_string(line) + ": " + EscapeControlBytes(message);
        return result;
    }

    std::string Header(const std::vector<std::string>& w) {
        if (w.empty() || w[0] != kMagic)
            return "not a recording (its first line must start with " + std::string(kMagic) + ")";
        int format = 0;
        if (w.size() < 2 || !ParseWhole(w[1], format)) return "the recording's format number is missing";
        if (format != kFormat)
            return "format " + w[1] + " is not one this build reads (it reads " + std::to_string(kFormat) +
                   ")";
        RecordingHeader& h = result.recording.header;
        // A field's slot is its index here, and slots 0 to 5 must keep the order of kNames below.
        bool seen[8] = {}; // the six fields every recording has, then the optional ones
        for (size_t i = 2; i < w.size();) {
            const std::string& key = w[i];
            const size_t values = key == "screen" ? 2 : 1;
            if (i + values >= w.size()) return key + " needs a value";
            const std::string& v = w[i + 1];
            int slot = -1;
            if (key == "build") {
                slot = 0, h.build = v;
            } else if (key == "seed") {
                slot = 1;
                if (!ParseWhole(v, h.seed)) return "seed takes a whole number, got \"" + v + "\"";
            } else if (key == "scene") {
                slot = 2, h.scene = v;
                if (v.find('/') != std::string::npos || v.find('\\') != std::string::npos)
                    return "scene takes a scene name, got \"" + v + "\"";
            } else if (key == "platform") {
                slot = 3, h.platform = v;
            } else if (key == "screen") {
                slot = 4;
                if (!ParseFloat(v, h.screenWidth) || !ParseFloat(w[i + 2], h.screenHeight) ||
                    h.screenWidth < 1.0f || h.screenHeight < 1.0f)
                    return "screen takes a width and a height in pixels, got \"" + v + " " + w[i + 2] + "\"";
            } else if (key == "dev") {
                slot = 5;
                if (v != "0" && v != "1") return "dev takes 0 or 1, got \"" + v + "\"";
                h.developer = v == "1";
            } else if (key == "languages") {
                slot = 6;
                // "en,de" gives "en" and then, with from at 3, "de"; from becomes 6 and the loop
                // ends. The <= lets "en," run once more with an empty text, which DecodedTag
                // refuses.
                for (size_t from = 0; from <= v.size();) {
                    const size_t comma = std::min(v.find(',', from), v.size());
                    std::string tag;
                    if (!DecodedTag(v.substr(from, comma - from), tag))
                        return "languages takes language tags separated by commas, got \"" + v + "\"";
                    h.languages.push_back(std::move(tag));
                    from = comma + 1;
                }
            } else if (key == "motion") {
                slot = 7;
                if (v != "reduced" && v != "full") return "motion takes reduced or full, got \"" + v + "\"";
                h.reducedMotion = v == "reduced";
            } else {
                return "unknown header field \"" + key + "\"";
            }
            if (seen[slot]) return key + " given twice";
            seen[slot] = true;
            i += values + 1;
        }
        static const char* const kNames[] = {"build", "seed", "scene", "platform", "screen", "dev"};
        for (int s = 0; s < 6; ++s)
            if (!seen[s]) return std::string("the header has no ") + kNames[s];
        return "";
    }

    std::string Stored(const std::string& raw) {
        engine::StoreEntry e;
        std::string rest;
        // Works on the raw line, because a key may hold spaces that Words would split. For: stored
        // "best run" int 12, the rest after the key is " int 12", which gives the kind int and,
        // trimmed, the value 12.
        const size_t at = raw.find_first_not_of(" \t", raw.find("stored") + 6);
        if (at == std::string::npos || !ParseQuoted(raw, at, e.key, rest))
            return "stored takes a key in quotes, a kind and a value";
        std::istringstream in(rest);
        std::string kind;
        in >> kind;
        std::string value;
        std::getline(in, value);
        const size_t from = value.find_first_not_of(" \t");
        const size_t to = value.find_last_not_of(" \t\r");
        value = from == std::string::npos ? "" : value.substr(from, to - from + 1);
        if (kind == "int") {
            e.kind = engine::StoreKind::Int;
            if (!ParseWhole(value, e.intValue))
                return "stored " + e.key + ": \"" + value + "\" is not an int";
        } else if (kind == "float") {
            e.kind = engine::StoreKind::Float;
            double check = 0.0;
            char* end = nullptr;
            if (value.empty() || !ParseDecimal(value, check))
                return "stored " + e.key + ": \"" + value + "\" is not a float";
            e.floatValue = std::strtof(value.c_str(), &end);
        } else if (kind == "string") {
            e.kind = engine::StoreKind::String;
            std::string after;
            if (!ParseQuoted(value, 0, e.stringValue, after) ||
                after.find_first_not_of(" \t\r") != std::string::npos)
                return "stored " + e.key + ": the value must be one string in quotes";
        } else {
            return "stored " + e.key + ": expected int, float or string, got \"" + kind + "\"";
        }
        for (const engine::StoreEntry& other : result.recording.store)
            if (other.key == e.key) return "stored " + e.key + " given twice";
        result.recording.store.push_back(std::move(e));
        return "";
    }

    // Lines must come in frame order, begin with a dt line for frame 1 and stop at the end line; a
    // frame may have several. A command goes on the recording's list, while dt and end change the
    // reader's state and return early.
    std::string Frame(const std::string& raw, const std::vector<std::string>& w) {
        int64_t frame = 0;
        if (!ParseWhole(w[0], frame) || frame < 1)
            return "\"" + w[0] + "\" is not a frame number (1 or more)";
        if (ended) return "a line after the end line";
        if (frame < lastFrame)
            return "frame " + w[0] + " comes after frame " + std::to_string(lastFrame) +
                   "; frames must not go down";
        if (!framesBegun && frame != 1) return "the first frame line must be frame 1's, got frame " + w[0];
        if (w.size() < 2) return "missing command after the frame number";
        const std::string& op = w[1];
        const size_t given = w.size() - 2;
        auto args = [&](size_t n) -> std::string {
            if (given == n) return "";
            return op + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s") + ", got " +
                   std::to_string(given);
        };
        Recording& r = result.recording;
        if (!framesBegun && op != "dt") return "frame 1 must begin with its frame time (dt)";
        framesBegun = true;
        lastFrame = frame;
        ScriptCommand c;
        c.frame = frame;
        c.line = line;
        if (op == "dt") {
            if (given == 0) return "dt takes one or more frame times";
            if (frame < timesUntil)
                return "frame " + w[0] + " has a frame time already (the dt line before covers it)";
            // For "1 dt 0.02*3 0.05" frameTimes gets 0.02 at frame 1 and 0.05 at frame 4, and
            // timesUntil becomes 5. Only the first frame of a run is entered; the frames up to the
            // next entry share its time.
            int64_t at = frame;
            for (size_t i = 2; i < w.size(); ++i) {
                const size_t star = w[i].find('*');
                const std::string value = w[i].substr(0, star);
                int64_t count = 1;
                if (star != std::string::npos &&
                    (!ParseWhole(w[i].substr(star + 1), count) || count < 1 || count > (int64_t{1} << 40)))
                    return "dt: \"" + w[i] + "\" repeats a frame time by a count of 1 or more (S*N)";
                double dt = 0.0;
                if (!ParseDecimal(value, dt) || !std::isfinite(dt) || dt <= 0.0 ||
                    dt < std::numeric_limits<float>::min() || dt > std::numeric_limits<float>::max())
                    return "dt takes frame times in seconds above 0, got \"" + w[i] + "\"";
                r.frameTimes[at] = dt;
                at += count;
            }
            timesUntil = at;
            return "";
        }
        if (op == "end") {
            if (std::string e = args(0); !e.empty()) return e;
            ended = true;
            r.lastFrame = frame;
            return "";
        }
        if (op == "d" || op == "m" || op == "screen") {
            if (std::string e = args(2); !e.empty()) return e;
            if (!ParseFloat(w[2], c.x) || !ParseFloat(w[3], c.y))
                return op + ": \"" + w[2] + " " + w[3] + "\" is not a pair of numbers";
            c.op = op == "d" ? ScriptOp::DownAt : op == "m" ? ScriptOp::MoveAt : ScriptOp::Screen;
            if (c.op == ScriptOp::Screen && (c.x < 1.0f || c.y < 1.0f))
                return "screen takes a width and a height of 1 pixel or more";
        } else if (op == "u" || op == "c") {
            if (std::string e = args(0); !e.empty()) return e;
            c.op = op == "u" ? ScriptOp::Up : ScriptOp::Cancel;
        } else if (op == "b") {
            if (std::string e = args(2); !e.empty()) return e;
            if (!ParseWhole(w[2], c.button) || c.button < 1 || c.button > 2 ||
                (w[3] != "down" && w[3] != "up"))
                return "b takes a button (1 or 2) and down or up, got \"" + w[2] + " " + w[3] + "\"";
            c.op = w[3] == "down" ? ScriptOp::ButtonDown : ScriptOp::ButtonUp;
        } else if (op == "key") {
            if (std::string e = args(1); !e.empty()) return e;
            c.op = ScriptOp::Key;
            c.name = w[2];
        } else if (op == "motion") {
            if (std::string e = args(1); !e.empty()) return e;
            if (w[2] != "reduced" && w[2] != "full")
                return "motion takes reduced or full, got \"" + w[2] + "\"";
            c.op = ScriptOp::Motion;
            c.reduced = w[2] == "reduced";
        } else if (op == "focus" || op == "press" || op == "dump" || op == "store") {
            // These read as in a script.
            const ScriptParse parsed = ParseScript(raw);
            // Everything up to the first ": " is cut from the script's error, as Fail puts the
            // recording's own position in front.
            if (!parsed.ok) return parsed.error.substr(parsed.error.find(": ") + 2);
            c = parsed.commands.at(0);
            c.line = line;
        } else {
            return "unknown command \"" + op + "\"";
        }
        r.commands.push_back(std::move(c));
        return "";
    }
};

} // namespace

// The first line must be the header; blank lines and comments are skipped only after it.
RecordingParse ParseRecording(const std::string& text) {
    Reader reader;
    std::istringstream in(text);
    std::string raw;
    bool sawHeader = false;
    while (std::getline(in, raw)) {
        ++reader.line;
        // Lets files whose lines end in CR LF be read as well.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (!sawHeader) {
            if (std::string e = reader.Header(Words(raw)); !e.empty()) return reader.Fail(e);
            sawHeader = true;
            continue;
        }
        std::string stripped = raw;
        // A '#' starts a comment except in a stored line, where it can be part of a quoted key or
        // value.
        if (!stripped.starts_with("stored"))
            if (const size_t hash = stripped.find('#'); hash != std::string::npos) stripped.resize(hash);
        const std::vector<std::string> w = Words(stripped);
        if (w.empty()) continue;
        std::string error;
        if (w[0] == "stored") {
            error = reader.framesBegun ? "stored lines come before the frames" : reader.Stored(stripped);
        } else if (w[0] == "from") {
            error = "the recording starts at frame " + (w.size() > 1 ? w[1] : std::string("?")) +
                    ": the frames before it were not kept, so it cannot be played from the run's start";
        } else {
            error = reader.Frame(stripped, w);
        }
        if (!error.empty()) return reader.Fail(error);
    }
    if (!sawHeader) {
        reader.line = 1;
        return reader.Fail("empty file: not a recording");
    }
    if (!reader.ended) {
        // Points at the line where the end line would stand. Without that line there is no telling
        // whether frames are missing at the end.
        ++reader.line;
        return reader.Fail("the recording is cut short (no end line)");
    }
    reader.result.ok = true;
    // The move is spelled out because a plain return would copy a member of a local object.
    return std::move(reader.result);
}
