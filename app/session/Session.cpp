/*
 * Runs the game from setup to teardown, one frame at a time. The constructor does the setup; a
 * step that fails calls Stop, which keeps an exit code and message and clears running_, after
 * which Start and Step return false. Each Step applies the script commands that are due, advances
 * the clock and runs the scenes, while up to two recording writers take down the same inputs.
 * Finish takes the run apart in a fixed order, because unloading the scenes still uses the log,
 * the store and the devices.
 */
#include "app/session/Session.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/session/AssetRoot.h"
#include "app/session/CrashReport.h"
#include "app/session/Recording.h"
#include "app/session/ScriptCommands.h"
#include "engine/EngineScope.h"
#include "engine/analytics/Analytics.h"
#include "engine/analytics/TelemetryConsent.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/data/SceneLoader.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/locale/Locale.h"
#include "engine/scene/SceneLoading.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UiHooks.h"

namespace {

// The store's database with its journals, and the analytics log with its rotated copies.
bool IsStoreFile(const std::string& path, const std::string& dataDir) {
    if (path.empty() || dataDir.empty()) return false;
    std::error_code ec;
    // weakly_canonical resolves links and ".." but accepts a file that does not exist yet, so two
    // spellings of the same place compare equal even before the output is created.
    const std::filesystem::path file = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    const std::filesystem::path dir = std::filesystem::weakly_canonical(dataDir, ec);
    // Only files directly in the data directory count, not those in folders below it.
    if (ec || file.parent_path() != dir) return false;
    const std::string name = file.filename().string();
    // Matching by prefix also covers names with something appended, such as "analytics.log.1".
    return name.starts_with("store.db") || name.starts_with("analytics.log");
}

// The last lines (at most 200) of a log file, before a run opens (and empties) it again.
std::string LogTail(const std::string& path) {
    constexpr size_t kLines = 200;
    constexpr std::streamoff kBytes = 64 * 1024;
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A log of 100000 bytes is read from byte 34464 on; one of 65536 bytes or fewer is read whole.
    in.seekg(size > kBytes ? size - kBytes : 0);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(std::move(line));
    if (size > kBytes && !lines.empty()) lines.erase(lines.begin()); // cut short by the window
    std::string tail;
    // With 250 lines the loop starts at index 50 and keeps the last 200; with fewer than 200 it
    // starts at 0.
    for (size_t i = lines.size() > kLines ? lines.size() - kLines : 0; i < lines.size(); ++i)
        tail += lines[i] + "\n";
    return tail;
}

} // namespace

Session::Session(SessionOptions options, PlatformHooks hooks)
    : options_(std::move(options)), hooks_(std::move(hooks)),
      scope_(std::make_unique<engine::EngineScope>()) {
    // Set before SetUp, since Stop clears it there when the setup fails.
    running_ = true;
    SetUp();
}

void Session::SetUp() {
    // Moved out, so options().script is empty from here on.
    script_ = std::move(options_.script);
    if (!options_.scriptPath.empty()) {
        std::string text, error;
        if (!ReadScriptFile(options_.scriptPath, text, error))
            return Stop(exitcode::kUsage, "tetherblade: " + error);
        ScriptParse parse = ParseScript(text);
        if (!parse.ok) return Stop(exitcode::kUsage, parse.error);
        // Appended without sorting, and Step takes the list strictly in order. If the caller's
        // last command is for frame 10 and the file's first for frame 3, the file's waits and runs
        // in frame 10 as well.
        script_.insert(script_.end(), parse.commands.begin(), parse.commands.end());
    }
    const bool quits = std::any_of(script_.begin(), script_.end(),
                                   [](const ScriptCommand& c) { return c.op == ScriptOp::Quit; });
    // Tests whether a frame count was given, not its value: frames set to 0 counts as an end.
    if (options_.needsEnd && !options_.frames && !quits)
        return Stop(exitcode::kUsage, "tetherblade: --headless needs --frames N or a script that quits");

    // Platform hooks.
    engine::Platform::SetKind(hooks_.kind);
    engine::Platform::SetDeveloperMode(options_.developerMode);
    if (hooks_.screenSize) engine::Input::SetScreenSize(*hooks_.screenSize);
    engine::ui::InstallInputHooks(); // the UI's hit test and the scripted press
    if (hooks_.languages) engine::locale::Locale::SetSystemLanguages(hooks_.languages());
    // Set directly rather than through SetSystemReducedMotion, so that the starting value is not
    // logged as a change.
    engine::Platform::SetPrefersReducedMotion(hooks_.reducedMotion);

    // Seed: the run's, else the platform's; a run reads no clock unless its platform says so.
    seed_ = options_.seed ? *options_.seed : hooks_.seed ? hooks_.seed() : 0;
    engine::Random::Seed(seed_);

    // The crashed run's log tail goes with its recording; this run's log empties the file.
    if (!options_.telemetryUrl.empty() && hooks_.telemetry && !options_.logPath.empty())
        crashLogTail_ = LogTail(options_.logPath);
    if (!SetUpLogs()) return;
    SetUpStore();
    SetUpRecording();
    // SetUpStore and SetUpRecording return nothing; a failure in either shows only in running_.
    if (!running_) return;

    // Sound and haptics before the first scene, whose creation may already play or buzz. With a
    // trace, a platform's devices are played through the recording ones, so that the run traces
    // its sounds and cues as a headless run (a replay) of it does.
    std::unique_ptr<engine::AudioDevice> audio = hooks_.audio ? hooks_.audio() : nullptr;
    // Without a platform device the recording one wraps null. A platform's device is used bare
    // only when no trace is open.
    if (!audio || engine::Trace::active())
        audio = std::make_unique<engine::RecordingAudioDevice>(std::move(audio));
    engine::SetAudioOutput(std::move(audio));
    if (hooks_.haptics) haptics_ = hooks_.haptics();
    if (haptics_ && engine::Trace::active()) {
        // Holds a plain pointer to haptics_, which must outlive it; the member order in the class
        // sees to that, as later members are destroyed first.
        hapticsTrace_ = std::make_unique<engine::RecordingHapticsBackend>(haptics_.get());
        engine::Haptics::SetBackend(hapticsTrace_.get());
    } else {
        engine::Haptics::SetBackend(haptics_.get());
    }

    engine::ReadScenesFrom(hooks_.assetRoot.empty() ? FindAssetRoot() : hooks_.assetRoot);
}

Session::~Session() {
    // Written here ahead of Finish so that a failure can still be printed: after the destructor
    // nobody can ask for message().
    if (!recordingWritten_ && record_ && !FinishRecording() && !message_.empty()) Err() << message_ << "\n";
    Finish();
}

int Session::Finish() {
    // A second call, such as the destructor's after an explicit Finish, changes nothing and
    // returns the same code.
    if (finished_) return exitCode_;
    finished_ = true;
    running_ = false;
    FinishRecording();
    // The crash report was armed with a plain pointer to the ring, so it has to let go before the
    // ring is destroyed.
    if (ring_) DisarmCrashReport();
    // The listener holds this session's address. Clearing it before the scenes unload also keeps
    // input events of the teardown out of the writers.
    engine::SetInputListener(nullptr, nullptr);
    // Read while the engine scope still exists, because the telemetry is finished after it is
    // gone.
    const double now = engine::Time::realtimeSinceStartup();
    // Closing the trace before the scope goes is what keeps the teardown's lines out of it.
    if (!options_.traceTeardown) {
        engine::Trace::Close();
        engine::Trace::SetCapture(nullptr);
    }
    // The scope unloads the scenes while the log, store and devices are still in place.
    scope_.reset();
    // The last events (the scenes' teardown may send some) go out, or stay queued on the device.
    if (telemetry_) telemetry_->Finish(now);
    // Closed after the scenes and the telemetry are done, and before OutputsWritten asks whether
    // the log failed.
    if (logFile_) logFile_->Close();
    OutputsWritten();
    return exitCode_;
}

std::string Session::CrashDirectory() const {
    // Made absolute first: the parent of a bare "run.log" would be empty, while that of its
    // absolute path is the working directory.
    if (!options_.logPath.empty()) return std::filesystem::absolute(options_.logPath).parent_path().string();
    return DataDir();
}

// Before the start entries are taken: what the client stores (the install id, the offer) is part
// of the store a recording of this run starts with.
void Session::SetUpTelemetry() {
    if (options_.telemetryUrl.empty() || !hooks_.telemetry) {
        // Without a collector or a client, consent is withdrawn, except in a run started from
        // given entries, whose store is to stay as it was handed over.
        if (!options_.startStore) engine::TelemetryConsent::Withdraw();
        return;
    }
    TelemetrySetup setup;
    setup.url = options_.telemetryUrl;
    setup.operatorConsent = options_.telemetryOperatorConsent;
    setup.dataDir = DataDir();
    setup.crashDir = CrashDirectory();
    setup.crashLogTail = std::move(crashLogTail_);
    setup.platform = hooks_.kind == engine::PlatformKind::Desktop ? "desktop"
                     : hooks_.kind == engine::PlatformKind::Web   ? "web"
                                                                  : "headless";
    setup.build = BuildId();
    setup.err = hooks_.err;
    telemetry_ = hooks_.telemetry(setup);
    // A client was asked for but the platform made none: the run is refused instead of going on
    // without sending.
    if (!telemetry_)
        Stop(exitcode::kUsage, "tetherblade: this program has no HTTP client to send play data with; "
                               "tetherblade --headless (the window's program) has one");
}

bool Session::OutputsWritten() {
    std::string failed;
    if (logFile_ && !logFile_->failure().empty())
        failed = "the log \"" + options_.logPath + "\" (" + logFile_->failure() + ")";
    else if (!options_.tracePath.empty() && !engine::Trace::failure().empty())
        failed = "the trace \"" + options_.tracePath + "\" (" + engine::Trace::failure() + ")";
    if (failed.empty()) return true;
    // An earlier failure keeps its own code and message. While the run is going exitCode_ is kDone
    // too, so a write failure in mid-run stops it here. The result is false in both cases.
    if (exitCode_ == exitcode::kDone) Stop(exitcode::kOutputFailed, "tetherblade: cannot write " + failed);
    return false;
}

void Session::SetUpRecording() {
    // With neither a recording nor a crash ring asked for, no listener is installed and input
    // events are not taken down.
    if (options_.recordPath.empty() && !options_.crashRing) return;
    if (!options_.recordPath.empty()) {
        const std::string dataDir = DataDir();
        if (IsStoreFile(options_.recordPath, dataDir))
            return Stop(exitcode::kUsage, "tetherblade: --record " + options_.recordPath +
                                              " is one of the store's files in " + dataDir +
                                              "; write it elsewhere");
        record_ = std::make_unique<RecordingWriter>();
    }
    if (options_.crashRing) {
        // Two minutes of frames, in at most a megabyte (or every frame).
        ring_ = options_.ringWholeRun ? std::make_unique<RecordingWriter>()
                                      : std::make_unique<RecordingWriter>(120.0, 1u << 20);
        std::string directory;
        if (!options_.logPath.empty())
            directory = std::filesystem::absolute(options_.logPath).parent_path().string();
        else
            directory = DataDir();
        // With no directory there is nowhere to write a crash report, so none is armed; the ring
        // still fills and can be read through crashRing().
        if (!directory.empty()) {
            // The last run's note is taken before this run arms its own report in the same
            // directory.
            if (std::string note = TakeLastCrashNote(directory); !note.empty()) Err() << note << "\n";
            ArmCrashReport(ring_.get(), directory);
        }
    }
    engine::SetInputListener(&Session::OnInput, this);
}

// Static because the engine keeps a function and a pointer; self is the session that
// SetUpRecording passed. Either writer may be absent.
void Session::OnInput(const engine::InputEvent& event, void* self) {
    auto* session = static_cast<Session*>(self);
    if (session->record_) session->record_->Input(event);
    if (session->ring_) session->ring_->Input(event);
}

// The header once the first scene is about to load: the screen as the platform set it up by then.
void Session::StartRecording() {
    RecordingHeader header;
    header.build = BuildId();
    header.seed = seed_;
    header.scene = options_.scene;
    header.platform = hooks_.kind == engine::PlatformKind::Desktop ? "desktop"
                      : hooks_.kind == engine::PlatformKind::Web   ? "web"
                                                                   : "headless";
    header.screenWidth = engine::Input::screenSize().x;
    header.screenHeight = engine::Input::screenSize().y;
    header.developer = options_.developerMode;
    header.languages = engine::locale::Locale::systemLanguages();
    header.reducedMotion = engine::Platform::prefersReducedMotion();
    // Both writers get the same header and the store's entries as SetUpStore left them, before the
    // first scene could change them.
    if (record_) record_->SetHeader(header, startEntries_);
    if (ring_) ring_->SetHeader(header, startEntries_);
}

bool Session::FinishRecording() {
    if (!record_ || recordingWritten_) return true;
    // Set before writing, so there is one attempt per run: Finish does not write again after the
    // caller or the destructor did.
    recordingWritten_ = true;
    std::ofstream out(options_.recordPath, std::ios::binary | std::ios::trunc);
    const std::string text = record_->Text();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closed before the stream is tested, because the last buffered bytes go out here and a full
    // disk may show only now.
    out.close();
    if (out) return true;
    exitCode_ = exitcode::kUsage;
    message_ = "tetherblade: cannot write the recording \"" + options_.recordPath + "\"";
    return false;
}

bool Session::SetUpLogs() {
    // Opening an output truncates it: never one of the files the store keeps in its directory.
    const std::string dataDir = DataDir();
    // All three paths are checked before the first output is opened, so a refused path leaves none
    // of them truncated. The pairs refer to the strings in options_ and do not copy them.
    for (const auto& [option, path] : {std::pair<const char*, const std::string&>{"--log", options_.logPath},
                                       {"--trace", options_.tracePath},
                                       {"--screenshot", options_.screenshotPath}})
        if (IsStoreFile(path, dataDir)) {
            Stop(exitcode::kUsage, std::string("tetherblade: ") + option + " " + path +
                                       " is one of the store's files in " + dataDir + "; write it elsewhere");
            return false;
        }
    if (!options_.tracePath.empty() && !engine::Trace::Open(options_.tracePath)) {
        Stop(exitcode::kUsage, "tetherblade: cannot write the trace \"" + options_.tracePath + "\"");
        return false;
    }
    if (!options_.logPath.empty()) {
        logFile_ = std::make_unique<engine::FileSink>(options_.logPath);
        if (!logFile_->ok()) {
            // Dropped, so that Finish and OutputsWritten find no log file to close or to ask for a
            // failure.
            logFile_.reset();
            Stop(exitcode::kUsage, "tetherblade: cannot write the log \"" + options_.logPath + "\"");
            return false;
        }
        engine::Log::AddSink(logFile_.get());
    } else if (options_.logToStderr) {
        stderrSink_ = std::make_unique<engine::StderrSink>();
        engine::Log::AddSink(stderrSink_.get());
    }
    if (hooks_.console) engine::Log::AddSink(hooks_.console);
    // Copies each observed log line into the trace as a "log" entry. The lambda captures nothing
    // and so does not depend on this session's lifetime.
    engine::Log::SetObserver([](std::string_view line) {
        engine::Trace::Write("log", nlohmann::json{{"line", line}});
    });
    return true;
}

std::string Session::DataDir() const {
    // "" means no directory is in use: the run asked for memory, or the platform cannot open a
    // store. A given dataDir comes before the platform's default.
    if (options_.memoryStore || !hooks_.openStore) return "";
    if (!options_.dataDir.empty()) return options_.dataDir;
    return hooks_.defaultDataDir ? hooks_.defaultDataDir() : "";
}

void Session::SetUpStore() {
    if (!options_.memoryStore && hooks_.openStore) {
        const std::string dataDir = DataDir();
        store_ = hooks_.openStore(dataDir);
        // Analytics gets a directory only when a store was opened and its directory is known.
        if (store_ && !dataDir.empty()) engine::Analytics::SetLogDirectory(dataDir);
        if (!store_)
            Err() << "tetherblade: no data directory is known; the store lives in memory for this run\n";
    } else if (!options_.memoryStore && !options_.dataDir.empty()) {
        Err() << "tetherblade: this platform keeps no store in a directory; " << options_.dataDir
              << " is not used and the store lives in memory\n";
    }
    if (!store_) store_ = std::make_unique<engine::MemoryStore>();
    engine::SetStore(store_.get());
    // Tests whether entries were given, not how many: an empty list still empties the store.
    if (options_.startStore) {
        store_->DeleteAll();
        for (const engine::StoreEntry& e : *options_.startStore)
            switch (e.kind) {
            case engine::StoreKind::Int:
                store_->SetInt(e.key, e.intValue);
                break;
            case engine::StoreKind::Float:
                store_->SetFloat(e.key, e.floatValue);
                break;
            case engine::StoreKind::String:
                store_->SetString(e.key, e.stringValue);
                break;
            }
        // One commit after the deletion and all the entries, not one for each.
        store_->Commit();
    }
    // May write to the store and may stop the run, hence its place before the entries are listed
    // and the check after it.
    SetUpTelemetry();
    if (!running_) return;
    if (!options_.recordPath.empty() || options_.crashRing) startEntries_ = store_->List();
}

bool Session::Start() {
    if (!running_) return false;
    // A repeated call while the run is going loads nothing again.
    if (started_) return true;
    started_ = true;
    const std::string path = ScenePath(engine::SceneManager::assetRoot(), options_.scene);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        // Say where the assets were looked for: a moved program or a wrong TB_ASSETS shows here.
        const std::string root = engine::SceneManager::assetRoot();
        Stop(exitcode::kUsage, "tetherblade: --scene " + options_.scene + ": there is no " +
                                   engine::SceneManager::SceneDisplayPath(options_.scene) + " in " + root +
                                   " (set TB_ASSETS to the folder that holds assets/)");
        return false;
    }
    // The header goes in before the load, so that whatever the scene does while being created
    // comes after it.
    if (record_ || ring_) StartRecording();
    std::string error;
    if (!engine::SceneManager::Load(options_.scene, error)) {
        Stop(exitcode::kBadData, error);
        return false;
    }
    // With frames set to 0 the scene is loaded but no frame runs: Start returns false with exit
    // code kDone and no message.
    if (options_.frames && *options_.frames == 0) Stop(exitcode::kDone);
    return running_;
}

void Session::BeginFrame() {
    // begun_ lets the entry point, SetPrefersReducedMotion and Step all call this for one frame;
    // only the first call counts.
    if (begun_ || !running_) return;
    begun_ = true;
    // The first frame is 1. The trace and the writers learn the number before the input starts its
    // frame, so whatever that produces is filed under the new one.
    engine::Trace::SetFrame(++frame_);
    if (record_) record_->BeginFrame(frame_);
    if (ring_) ring_->BeginFrame(frame_);
    engine::Input::BeginFrame();
}

void Session::SetPrefersReducedMotion(bool on) {
    if (!started_) return engine::Platform::SetPrefersReducedMotion(on);
    if (on == engine::Platform::prefersReducedMotion() || !running_) return;
    // A change reported between frames opens the next one, so the command below belongs to a
    // frame.
    BeginFrame();
    ScriptCommand motion;
    // Recorded in the form of a script command, which ApplyCommand turns back into the same
    // SetSystemReducedMotion call.
    motion.op = ScriptOp::Motion;
    motion.reduced = on;
    if (record_) record_->Command(motion);
    if (ring_) ring_->Command(motion);
    SetSystemReducedMotion(on);
}

bool Session::Step(double dt) {
    if (!running_) return false;
    BeginFrame();
    // Cleared at once, so the next BeginFrame starts a new frame whichever way this one ends.
    begun_ = false;
    bool quit = false;
    // "<=" rather than "==" also takes commands whose frame has passed; nextCommand_ moves on past
    // each one, so none runs twice.
    for (; nextCommand_ < script_.size() && script_[nextCommand_].frame <= frame_; ++nextCommand_) {
        const ScriptCommand& command = script_[nextCommand_];
        // Taken down before it is applied, so the command precedes any input events that applying
        // it raises.
        if (record_) record_->Command(command);
        if (ring_) ring_->Command(command);
        std::string error;
        const CommandResult result = ApplyCommand(command, error);
        if (result == CommandResult::Failed) {
            // Ends the run in mid-frame: later commands, the clock and the scenes are not reached.
            // The error may quote the script's text, hence the escaping.
            Stop(exitcode::kActionFailed,
                 "script:" + std::to_string(command.line) + ": " + EscapeControlBytes(error));
            return false;
        }
        // Remembered rather than acted on, so a dump after a quit in the same frame still runs.
        quit = quit || result == CommandResult::Quit;
    }
    // Marks the end of the frame's inputs and passes on dt, the length of the frame.
    if (record_) record_->EndInputs(dt);
    if (ring_) ring_->EndInputs(dt);
    engine::Time::BeginFrame(dt);
    engine::SceneManager::Frame();
    if (telemetry_) telemetry_->Frame(engine::Time::realtimeSinceStartup());
    // Checked before quit and the frame limit, so bad data in the last frame is not reported as a
    // normal end.
    if (engine::SceneManager::failed()) {
        Stop(exitcode::kBadData, engine::SceneManager::error());
        return false;
    }
    // With frames set to 3, the third Step runs its frame in full and then returns false.
    if (quit || (options_.frames && frame_ >= *options_.frames)) Stop(exitcode::kDone);
    OutputsWritten();
    return running_;
}

// Only marks the run as over; Finish does the teardown. The latest call wins, and one without a
// message clears the old one.
void Session::Stop(int code, std::string message) {
    running_ = false;
    exitCode_ = code;
    message_ = std::move(message);
}

std::ostream& Session::Err() const {
    engine::Log::Flush(); // the frame's log lines come first
    return hooks_.err ? *hooks_.err : std::cerr;
}
