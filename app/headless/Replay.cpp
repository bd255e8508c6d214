#include "app/headless/Replay.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "app/headless/HeadlessRunner.h"
#include "app/session/Recording.h"

namespace {

// A fresh directory under the system's temporary one, removed with this.
struct TemporaryDirectory {
    std::string path;
    TemporaryDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tetherblade-replay-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TemporaryDirectory() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

} // namespace

int RunReplay(RunOptions o, std::ostream& err) {
    std::string text, error;
    if (!ReadTextFile(o.replay, "recording", text, error)) {
        err << "tetherblade: " << error << "\n";
        return exitcode::kUsage;
    }
    RecordingParse parsed = ParseRecording(text);
    if (!parsed.ok) {
        err << parsed.error << "\n";
        return exitcode::kUsage;
    }
    Recording& r = parsed.recording;
    if (r.header.build != BuildId()) {
        if (o.strict) {
            err << "tetherblade: " << o.replay << " was recorded by build " << r.header.build
                << ", this is build " << BuildId() << "; --strict plays only this build's recordings\n";
            return exitcode::kUsage;
        }
        err << "tetherblade: warning: " << o.replay << " was recorded by build " << r.header.build
            << ", this is build " << BuildId() << "; it may play differently\n";
    }

    SessionOptions options = std::move(o.session);
    options.scene = r.header.scene;
    options.seed = r.header.seed;
    options.developerMode = r.header.developer;
    options.script = std::move(r.commands);
    options.frames = o.until ? std::min(*o.until, r.lastFrame) : r.lastFrame;
    options.startStore = std::move(r.store);
    TemporaryDirectory temporary;
    if (options.dataDir.empty()) {
        if (temporary.path.empty()) {
            err << "tetherblade: cannot make a temporary directory for the replay's store\n";
            return exitcode::kUsage;
        }
        options.dataDir = temporary.path;
    }

    PlatformHooks hooks = HeadlessPlatform();
    hooks.err = &err;
    hooks.screenSize = engine::Vec2(r.header.screenWidth, r.header.screenHeight);
    int exitCode = exitcode::kDone;
    {
        Session session(std::move(options), std::move(hooks));
        double dt = 0.0;
        if (session.Start())
            for (;;) {
                if (auto it = r.frameTimes.find(session.frame() + 1); it != r.frameTimes.end())
                    dt = it->second;
                if (!session.Step(dt)) break;
            }
        exitCode = session.Finish();
        if (!session.message().empty()) err << session.message() << "\n";
    }
    return exitCode;
}
