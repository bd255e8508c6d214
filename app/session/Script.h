// Scripted input of a run: lines "FRAME COMMAND ARGS", '#' starting a comment.
//   down X Y | move X Y   the first finger (and left mouse button) at X, Y in 0..1, 0,0 top left
//   up                    it lifts
//   key K                 key K is pressed during that frame (a letter in either case: "W" is "w")
//   focus lost|gained     the window or page loses / regains focus, as the platforms report it
//   press TYPE.OP         taps the control bound to operation OP of component type TYPE
//   dump NAME             trace line of the first active component of type NAME, or the object NAME
//   store                 trace line of every key of the key-value store
//   quit                  stop after this frame
// Frames start at 1 and never go down from one line to the next; several lines may share a frame
// and then run in file order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class ScriptOp {
    Down,
    Move,
    Up,
    Key,
    Focus,
    Press,
    Dump,
    Store,
    Quit,
    // A recording's (app/session/Recording.h): the pointer in pixels, its cancel, the other mouse
    // buttons, a change of the screen's size and of the system's reduced-motion preference.
    DownAt,
    MoveAt,
    Cancel,
    ButtonDown,
    ButtonUp,
    Screen,
    Motion
};

struct ScriptCommand {
    int64_t frame = 0;
    int line = 0; // 1-based line in the script file
    ScriptOp op = ScriptOp::Quit;
    float x = 0.0f, y = 0.0f; // down, move (0..1); a recording's pointer and screen (pixels)
    int button = 0;           // a recording's mouse button
    bool focused = false;     // focus: gained
    bool reduced = false;     // a recording's motion: reduced
    std::string name;         // key name (as the input names it), dump name, press type
    std::string operation;    // press operation
};

struct ScriptParse {
    bool ok = false;
    std::string error; // "script:LINE: message" when !ok
    std::vector<ScriptCommand> commands;
};

ScriptParse ParseScript(const std::string& text);

// The text with every control byte (below 0x20, and 0x7f) written as \xHH, so that a message
// quoting a script cannot drive the terminal it is printed on.
std::string EscapeControlBytes(std::string_view text);

// True for the key names the input knows ("a".."z", "0".."9", "Escape", "Space", ...); a script's
// capital letter is turned into its small one before this is asked.
bool IsKnownKeyName(const std::string& name);

// The script file's text: a regular file of at most kMaxScriptBytes. false, with a message naming
// the file, otherwise.
constexpr size_t kMaxScriptBytes = 16u << 20;
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error);
// The same for another kind of text file (what: "recording" names it in the message).
bool ReadTextFile(const std::string& path, const std::string& what, std::string& text, std::string& error);
