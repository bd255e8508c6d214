// The desktop frame loop: the session begins a frame, the window's events go into the input, the
// session steps on the measured (or fixed) frame time, then the view draws and presents.
#include "app/desktop/Desktop.h"

#include <SDL.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "app/desktop/DesktopReplay.h"
#include "app/desktop/DesktopView.h"
#include "app/desktop/FrameClock.h"
#include "app/desktop/FrameStats.h"
#include "app/session/AssetRoot.h"
#include "app/session/NativeStore.h"
#include "app/session/Options.h"
#include "app/session/Session.h"
#include "app/telemetry/NativeTelemetry.h"
#include "engine/audio/openal/OpenAlDevice.h"
#include "engine/locale/LanguageMatch.h"
#include "engine/platform/sdl/SdlRumble.h"

namespace engine {
namespace {

constexpr int64_t kScreenshotFrame = 60;
constexpr double kScreenshotFrameTime = 1.0 / 60.0;

// The user's data directory as SDL names it ($XDG_DATA_HOME/tetherblade on Linux).
std::string PrefPath() {
    char* p = SDL_GetPrefPath("", "tetherblade");
    if (!p) return {};
    std::string s(p);
    SDL_free(p);
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\'))
        s.pop_back();
    return s;
}

// rumble is set to the session's rumble once the session makes it (the session owns it).
PlatformHooks DesktopHooks(const RunOptions& o, sdl::SdlRumble*& rumble) {
    PlatformHooks hooks;
    hooks.kind = PlatformKind::Desktop;
    hooks.screenSize = Vec2(static_cast<float>(o.width), static_cast<float>(o.height));
    hooks.assetRoot = FindAssetRoot();
    // Screenshots are reproducible; play is seeded from the clock.
    if (o.screenshot.empty())
        hooks.seed = [] {
            return static_cast<uint64_t>(FrameClock::Clock::now().time_since_epoch().count());
        };
    hooks.defaultDataDir = PrefPath;
    // The system's language (LC_ALL, LC_MESSAGES, LANG); screenshots are the same on every machine.
    if (o.screenshot.empty())
        hooks.languages = [] {
            return engine::locale::PosixLanguages([](const char* name) { return std::getenv(name); });
        };
    hooks.openStore = OpenNativeStore;
    hooks.telemetry = StartNativeTelemetry;
    hooks.audio = CreateOpenAlDevice;
    hooks.haptics = [&rumble] {
        auto made = std::make_unique<sdl::SdlRumble>();
        rumble = made.get();
        return made;
    };
    return hooks;
}

// SDL is shut down after everything that used it (the view, the session's rumble) is gone.
struct SdlShutdown {
    ~SdlShutdown() { SDL_Quit(); }
};

int Fail(const std::string& message, int code) {
    if (!message.empty()) std::cerr << message << "\n";
    return code;
}

// Frames until the session ends; with a screenshot, the last frame drawn is written.
int Play(Session& session, DesktopView& view, const RunOptions& o, FrameClock& clock,
         sdl::SdlRumble* rumble) {
    const bool shooting = !o.screenshot.empty();
    FrameStats stats(o.stats);
    for (bool first = true;; first = false) {
        session.BeginFrame();
        view.PumpEvents();
        if (view.quitRequested()) return exitcode::kDone;
        const bool more = session.Step(clock.Next());
        if (session.exitCode() != exitcode::kDone) return Fail(session.message(), session.exitCode());
        const DrawTimes times = view.Draw();
        // Only the first frame can draw the world before FinishRenderer has built its programs.
        if (const std::string error = first ? view.rendererError() : std::string(); !error.empty())
            return Fail("tetherblade: " + error, exitcode::kUsage);
        if (shooting && !more) {
            if (!view.WriteScreenshot(o.screenshot))
                return Fail("tetherblade: cannot write " + o.screenshot, exitcode::kUsage);
            stats.Screenshot(session.frame(), times, view.meshInstances());
            return exitcode::kDone;
        }
        view.Present();
        if (first) stats.FirstFrameShown(clock.MillisecondsSinceStart());
        if (view.AddFrameTime(clock.measured())) stats.Quality(view.drawQuality());
        // The controller scan and the rest of the renderer wait until the first frame is on screen.
        if (first && rumble) rumble->WarmUp();
        if (std::string error; first && !view.FinishRenderer(error))
            return Fail("tetherblade: " + error, exitcode::kUsage);
        stats.Add(clock.measured(), times);
        if (!more) return exitcode::kDone;
        clock.Pace();
    }
}

} // namespace

int RunDesktop(const std::vector<std::string>& args) {
    RunOptionsParse parsed = ParseRunOptions(args, RunMode::Window);
    if (!parsed.ok) return Fail("tetherblade: " + parsed.error + "\n" + UsageText(), exitcode::kUsage);
    RunOptions& o = parsed.options;
    if (!o.replay.empty()) return RunDesktopReplay(std::move(o));
    const bool shooting = !o.screenshot.empty();
    if (shooting) {
        if (!o.session.frames) o.session.frames = kScreenshotFrame;
        if (!o.frameTime) o.frameTime = kScreenshotFrameTime;
    }
    o.session.screenshotPath = o.screenshot;
    o.session.crashRing = !shooting;
    // A build's own collector, when it has one and no --telemetry names another: the player decides.
    if (o.session.telemetryUrl.empty() && !shooting) o.session.telemetryUrl = BuildTelemetryUrl();
    FrameClock clock(o.frameTime);

    SdlShutdown sdl;
    sdl::SdlRumble* rumble = nullptr;
    PlatformHooks hooks = DesktopHooks(o, rumble);
    const std::string assetRoot = hooks.assetRoot;

    // The session (logs, store, sound) and the atlas are set up on a second thread while this one
    // opens the window and starts GL, which touch nothing of the engine's state; the two meet
    // before anything else runs. A session that cannot start wins over a window that cannot open.
    // SDL's video starts first, alone: on a desktop without a session bus it forks a launcher,
    // which is slower while another thread is filling memory.
    std::optional<Session> session; // declared before the view, so torn down after it
    std::unique_ptr<ViewArt> art;
    std::exception_ptr failure;
    DesktopView view;
    std::string error;
    const bool video = view.StartVideo(error);
    std::thread setUp([&] {
        try {
            session.emplace(std::move(o.session), std::move(hooks));
            if (session->running()) art = std::make_unique<ViewArt>(assetRoot);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    const bool opened =
        video && view.OpenWindow(o.width, o.height, !shooting, assetRoot + "/assets/sprites/logo.png", error);
    setUp.join();
    if (failure) std::rethrow_exception(failure);
    if (!session->running()) return Fail(session->message(), session->exitCode());
    view.LogGl();
    if (!opened) return Fail("tetherblade: " + error, exitcode::kUsage);
    view.SetQuality(o.quality.empty() && shooting ? "plain" : o.quality);
    view.Show(std::move(art));
    if (!session->Start()) return Fail(session->message(), session->exitCode());
    return Play(*session, view, o, clock, rumble);
}

} // namespace engine
