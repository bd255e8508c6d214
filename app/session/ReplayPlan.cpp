/*
 * Builds a ReplayPlan by loading the recording with ReadTextFile, decoding it with ParseRecording
 * and moving its parts into the session options. The temporary directory is made when the plan is
 * constructed, before the recording is read, so a failure there shows only as an empty path, which
 * PlanReplay reports when no data directory was given. FrameTime and SetUpPlatform read what
 * PlanReplay fills in, so they are of use only after it returned true.
 */
#include "app/session/ReplayPlan.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>

TemporaryDirectory::TemporaryDirectory() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return;
    std::string pattern = (base / "tetherblade-replay-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in pattern. On failure path stays empty, which
    // the destructor and PlanReplay take as no directory.
    if (::mkdtemp(pattern.data())) path = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
}

double ReplayPlan::FrameTime(int64_t frame) const {
    // upper_bound gives the first entry after frame, so the one before it is in force: with
    // entries at 1 and 10, frame 9 uses entry 1 and frame 10 its own.
    auto it = frameTimes.upper_bound(frame);
    return it == frameTimes.begin() ? 0.0 : std::prev(it)->second;
}

void ReplayPlan::SetUpPlatform(PlatformHooks& hooks) const {
    hooks.screenSize = engine::Vec2(header.screenWidth, header.screenHeight);
    // The function holds its own copy of the list, so it may outlive the plan.
    hooks.languages = [languages = header.languages] { return languages; };
    hooks.reducedMotion = header.reducedMotion;
}

bool PlanReplay(RunOptions& o, std::ostream& err, ReplayPlan& plan) {
    std::string text, error;
    if (!ReadTextFile(o.replay, "recording", text, error)) {
        err << "tetherblade: " << error << "\n";
        return false;
    }
    RecordingParse parsed = ParseRecording(text);
    if (!parsed.ok) {
        err << parsed.error << "\n";
        return false;
    }
    Recording& r = parsed.recording;
    if (r.header.build != BuildId()) {
        if (o.strict) {
            err << "tetherblade: " << o.replay << " was recorded by build " << r.header.build
                << ", this is build " << BuildId() << "; --strict plays only this build's recordings\n";
            return false;
        }
        err << "tetherblade: warning: " << o.replay << " was recorded by build " << r.header.build
            << ", this is build " << BuildId() << "; it may play differently\n";
    }
    plan.header = r.header;
    plan.frameTimes = std::move(r.frameTimes);
    plan.lastFrame = o.until ? std::min(*o.until, r.lastFrame) : r.lastFrame;
    SessionOptions& options = plan.options;
    // This move must come before the assignments below, which replace the caller's values with the
    // recorded ones; dataDir is kept from the caller.
    options = std::move(o.session);
    options.scene = r.header.scene;
    options.seed = r.header.seed;
    options.developerMode = r.header.developer;
    options.script = std::move(r.commands);
    options.frames = plan.lastFrame;
    options.startStore = std::move(r.store);
    options.traceTeardown = r.header.platform != "web";
    if (options.dataDir.empty()) {
        if (plan.temporary.path.empty()) {
            err << "tetherblade: cannot make a temporary directory for the replay's store\n";
            return false;
        }
        options.dataDir = plan.temporary.path;
    }
    return true;
}
