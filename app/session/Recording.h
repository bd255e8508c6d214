// A recording of a run: what it takes to play the run again, frame for frame. The text extends the
// headless script (app/session/Script.h):
//
//   tetherblade-replay 1 build ID seed N scene NAME platform desktop|web|headless screen W H dev 0|1
//                      [languages TAG,TAG...] [motion reduced]
//                          the system's languages, most wanted first (none: no wish), and its
//                          reduced-motion preference at the start (none: off); a tag's bytes
//                          other than letters, digits, - and _ are written %XX
//   stored "KEY" int|float|string VALUE      the store at the start, one line a key (strings in JSON)
//   FRAME dt S[*N] ...     the frame times of FRAME, FRAME+1, ... (S*N: S for N frames in a row);
//                          the last holds until the next dt line. Lines of those frames follow it.
//   FRAME d X Y | m X Y    the first finger goes down / moves, at X, Y in pixels of the screen
//   FRAME u | c            it lifts / the platform cancels it
//   FRAME b B down|up      mouse button B (1 right, 2 middle)
//   FRAME key K | focus lost|gained | press T.OP | dump NAME | store     as in a script
//   FRAME screen W H       the screen's size changed
//   FRAME motion reduced|full   the system's reduced-motion preference changed
//   FRAME end              the last frame of the run
//
// Frames where nothing happens are not written; the frame times of a stretch of frames share one
// line (a fixed frame time costs one value for the whole run). Numbers are the shortest decimals that read
// back as the same float or double, so a replay sees the very values the run saw.
//
// RecordingWriter takes a run's events as they happen; it keeps the whole run or only its last
// seconds (the ring a crash report is written from), and can write what it holds from a signal
// handler (no allocation, plain write calls).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/session/Script.h"
#include "engine/store/KeyValueStore.h"

namespace engine {
struct InputEvent;
}

struct RecordingHeader {
    std::string build;
    uint64_t seed = 0;
    std::string scene = "boot";
    std::string platform = "headless";
    float screenWidth = 0.0f, screenHeight = 0.0f;
    bool developer = false;
    std::vector<std::string> languages; // the system's, most wanted first
    bool reducedMotion = false;         // the system's preference as the run started
};

// The build's own id (the source revision it was made from).
const char* BuildId();

class RecordingWriter {
public:
    // keepSeconds 0 keeps every frame; otherwise at least the last keepSeconds of frame time and at
    // most about keepBytes of text are kept (whole pieces of frames are dropped from the front).
    explicit RecordingWriter(double keepSeconds = 0.0, size_t keepBytes = 0);

    void SetHeader(const RecordingHeader& header, const std::vector<engine::StoreEntry>& store);
    // The frame whose inputs come next.
    void BeginFrame(int64_t frame);
    void Input(const engine::InputEvent& event);
    // A script command that is not input (press, dump, store, motion); input commands arrive as
    // Input.
    void Command(const ScriptCommand& command);
    // The frame's inputs are all in; dt is the frame time it runs on.
    void EndInputs(double dt);

    // The recording as it stands, ending at the last frame begun.
    std::string Text() const;
    // The same through write(2) calls on fd, for a signal handler; false when a write failed.
    bool WriteTo(int fd) const;
    // Bytes held (the text's size without the end line).
    size_t size() const;
    // The first frame kept (1 until frames are dropped).
    int64_t firstFrame() const;

private:
    // A stretch of frames: its frame-time line, then its other lines.
    struct Piece {
        std::string times; // "FRAME dt S S*N ..." without the last value (lastTime_) and newline
        std::string events;
        double seconds = 0.0;
        int64_t firstFrame = 0;
    };
    void ClosePiece();
    // Starts the next piece, in the storage of the last piece dropped when there is one.
    void OpenPiece();
    void Line(const char* command);
    // The last frame time written and how many frames in a row have had it (0: none yet).
    void FlushTime(Piece& piece);

    double keepSeconds_;
    size_t keepBytes_;
    std::string header_;
    // The last is the one being written. A ring drops whole pieces from the front and lends the
    // storage of the last one dropped (spare_) to the next piece, so that once it holds its stretch
    // of time a frame's recording allocates nothing.
    std::vector<Piece> pieces_;
    Piece spare_;
    std::string pending_;  // this frame's inputs, until its frame time is known
    std::string lastTime_; // the last frame time, as written
    int64_t lastCount_ = 0;
    int64_t frame_ = 0;
    double lastDt_ = -1.0;
    size_t heldBytes_ = 0;
    int64_t dropped_ = 0; // the last frame dropped, 0 when none was
};

// A recording read back.
struct Recording {
    RecordingHeader header;
    std::vector<engine::StoreEntry> store;
    std::vector<ScriptCommand> commands;  // in frame order
    std::map<int64_t, double> frameTimes; // from each frame that sets one
    int64_t lastFrame = 0;
};

struct RecordingParse {
    bool ok = false;
    std::string error; // "replay:LINE: message"
    Recording recording;
};

RecordingParse ParseRecording(const std::string& text);

// A number written as the shortest decimal that reads back as the same value.
std::string ShortestDecimal(double value);
std::string ShortestDecimal(float value);
