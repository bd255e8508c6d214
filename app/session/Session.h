// One run of the game, whatever starts it: the headless runner, the desktop window, the web page,
// or an in-process caller such as the balancing bot. The session sets the run up in this order and
// owns it until its destructor tears it down again:
//   clock and input (reset by the engine scope), platform hooks, seed, log sinks and trace, store,
//   audio, haptics, analytics, asset root, and the first scene (Start).
// Step(dt) runs one frame: the input's new frame, this frame's script commands, the clock advanced
// by dt, then every loaded scene's frame (physics steps, first frames, frames, sequences and
// tweens, late frames, deferred destructions). Drawing is the entry point's, after Step.
//
// Entry points keep only what differs between them: where events come from (between BeginFrame
// and Step), where dt comes from, and presenting. An in-process caller:
//
//     SessionOptions options;
//     options.scene = "boot";
//     options.seed = 7;
//     options.memoryStore = true;       // or options.dataDir = DIR
//     options.logToStderr = false;
//     Session session(options, HeadlessPlatform());   // app/headless/HeadlessRunner.h
//     if (!session.Start()) ...         // session.exitCode(), session.message()
//     while (session.running()) {
//         session.BeginFrame();
//         engine::Input::PointerDown(x, y);   // whatever this frame's finger does
//         session.Step(1.0 / 60.0);
//         ... read engine::SceneManager::scenes() ...
//     }
//
// Sessions run one at a time (they own the engine's process-wide state) and any number of times
// one after another in one process.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/session/Script.h"
#include "app/session/TelemetryRun.h"
#include "engine/core/Math.h"
#include "engine/platform/Platform.h"
#include "engine/store/KeyValueStore.h"

class RecordingWriter;

namespace engine {
struct InputEvent;
class AudioDevice;
class EngineScope;
class FileSink;
class HapticsBackend;
class KeyValueStore;
class LogSink;
} // namespace engine

namespace exitcode {
constexpr int kDone = 0;
constexpr int kBadData = 1;
constexpr int kUsage = 2;
constexpr int kActionFailed = 3;
constexpr int kOutputFailed = 4; // the --log or --trace file could not be written (a full disk, say)
} // namespace exitcode

struct SessionOptions {
    std::string scene = "boot";
    std::optional<int64_t> frames; // stop after this frame
    std::optional<uint64_t> seed;  // none: the platform's seed (PlatformHooks::seed), else 0
    std::string dataDir;           // empty: PlatformHooks::defaultDataDir; needs openStore
    bool memoryStore = false;      // a fresh store in memory, no file and no analytics log
    std::string scriptPath;        // read at construction; its commands run after `script`'s
    std::vector<ScriptCommand> script;
    std::string logPath;     // the debug log file
    bool logToStderr = true; // the log to standard error when there is no log file
    std::string tracePath;
    bool developerMode = false;
    std::string screenshotPath; // only checked: like the log, never one of the store's files
    bool needsEnd = false;      // refuse a run with neither frames nor a script that quits (headless)
    std::string recordPath;     // the whole run's recording (app/session/Recording.h), written at its end
    // The last two minutes of frames kept in memory and written as crash-<time>.replay next to
    // the log (or in the data directory) when the run crashes.
    bool crashRing = false;
    // The ring keeps the whole run instead (the web page's ?record).
    bool ringWholeRun = false;
    // The run's teardown (its scenes unloading: the music stopping, say) writes to the trace. A
    // replay of a web page's recording leaves it out: the page is never torn down, so its trace
    // ends with its last frame.
    bool traceTeardown = true;
    // A replay's store: the data directory's store is emptied and starts with exactly these.
    std::optional<std::vector<engine::StoreEntry>> startStore;
    // The collector to send play data to (empty: nothing is sent, nothing asked), and whether the
    // operator consented for this run (--telemetry) or the player decides (--telemetry-ask, a
    // build's own endpoint).
    std::string telemetryUrl;
    bool telemetryOperatorConsent = false;
};

// What the platform supplies. Every hook may be left empty: the headless defaults are the
// recording devices, no data directory and seed 0.
struct PlatformHooks {
    engine::PlatformKind kind = engine::PlatformKind::Headless;
    std::optional<engine::Vec2> screenSize; // pixels; the platform updates it as it pumps events
    std::string assetRoot;                  // the directory holding assets/; empty: found (AssetRoot.h)
    std::function<uint64_t()> seed;         // the seed when none is given
    std::function<std::string()> defaultDataDir;
    // The languages the system's user asks for, most wanted first (none: English, as headless).
    std::function<std::vector<std::string>()> languages;
    // The system asks for reduced motion from the start (a replay's recording says so); a platform
    // that reads it as it goes tells Session::SetPrefersReducedMotion.
    bool reducedMotion = false;
    // The store of a data directory; empty: an in-memory store.
    std::function<std::unique_ptr<engine::KeyValueStore>(const std::string& dataDir)> openStore;
    std::function<std::unique_ptr<engine::AudioDevice>()> audio;
    std::function<std::unique_ptr<engine::HapticsBackend>()> haptics;
    // The telemetry client, when the platform has a transport (none: nothing is sent).
    std::function<std::unique_ptr<TelemetryRun>(const TelemetrySetup&)> telemetry;
    engine::LogSink* console = nullptr; // one more log sink (the browser's console)
    std::ostream* err = nullptr;        // where setup notes go; null: standard error
};

class Session {
public:
    explicit Session(SessionOptions options, PlatformHooks hooks = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Loads the first scene; false (and exitCode, message) when it cannot.
    bool Start();
    // Starts the next frame: its number, the input's new frame. Platform events and injected input
    // go in between this and Step. Step calls it when it was not called for this frame.
    void BeginFrame();
    // Runs the frame begun; false once the run is over (quit, --frames, bad data, a failed
    // scripted action): then exitCode() and message() say why.
    bool Step(double dt);
    // Ends the run: tears it down (as the destructor would), then makes sure the log and the trace
    // were written whole; when one was not, and nothing else failed first, the exit code becomes
    // kOutputFailed with a message. Returns the exit code. The destructor calls it when needed.
    int Finish();

    bool running() const { return running_; }
    int exitCode() const { return exitCode_; }
    // What went wrong ("" when nothing did): a usage, data or script message to print.
    const std::string& message() const { return message_; }
    // The last frame begun (0 before the first).
    int64_t frame() const { return frame_; }
    const SessionOptions& options() const { return options_; }
    // Writes the recording (--record) once the run is over; false, with message(), when it
    // cannot. The destructor writes it too when nobody did.
    bool FinishRecording();
    // The system's reduced-motion preference, as the platform reads it between BeginFrame and Step
    // (it begins the frame when that was not done): a change takes effect in that frame, is logged
    // and recorded. Before Start it is the run's starting value.
    void SetPrefersReducedMotion(bool on);
    // The crash ring (null without SessionOptions::crashRing); the web page saves and offers it.
    const RecordingWriter* crashRing() const { return ring_.get(); }

private:
    void SetUp();
    bool SetUpLogs();
    void SetUpStore();
    std::string DataDir() const;
    void Stop(int code, std::string message = "");
    // Stops the run when the log or the trace could not be written.
    bool OutputsWritten();
    std::ostream& Err() const;
    void SetUpRecording();
    void SetUpTelemetry();
    std::string CrashDirectory() const;
    void StartRecording();
    static void OnInput(const engine::InputEvent& event, void* self);

    SessionOptions options_;
    PlatformHooks hooks_;
    std::unique_ptr<engine::EngineScope> scope_; // first made, first undone
    std::unique_ptr<engine::FileSink> logFile_;
    std::unique_ptr<engine::LogSink> stderrSink_;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<engine::HapticsBackend> haptics_;
    std::unique_ptr<engine::HapticsBackend> hapticsTrace_; // plays on haptics_ and traces
    std::unique_ptr<RecordingWriter> record_;
    std::unique_ptr<RecordingWriter> ring_;
    std::unique_ptr<TelemetryRun> telemetry_;
    std::string crashLogTail_; // the log file's last lines as the run before this one left them
    bool recordingWritten_ = false;
    uint64_t seed_ = 0;
    std::vector<engine::StoreEntry> startEntries_;
    std::vector<ScriptCommand> script_;
    size_t nextCommand_ = 0;
    int64_t frame_ = 0;
    bool begun_ = false;
    bool started_ = false;
    bool running_ = false;
    bool finished_ = false;
    int exitCode_ = exitcode::kDone;
    std::string message_;
};
