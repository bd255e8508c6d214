/*
 * Plays a recording through a Session in a window: the replay is planned, the window opened and
 * the session made and started, then each pass takes keys, steps, draws, presents and sleeps.
 * Steps take their time from the plan; the wall clock only paces the display. A failure before the
 * loop returns at once with its own code, while leaving the loop goes through Session::Finish,
 * which supplies the exit code.
 */
#include "app/desktop/DesktopReplay.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <thread>

#include "app/desktop/DesktopView.h"
#include "app/headless/HeadlessRunner.h"
#include "app/session/AssetRoot.h"
#include "app/session/ReplayPlan.h"
#include "engine/audio/openal/OpenAlDevice.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

struct SdlShutdown {
    ~SdlShutdown() { SDL_Quit(); }
};

// An empty message prints nothing, so the normal end of a replay can return through here too.
int Fail(const std::string& message, int code) {
    if (!message.empty()) std::cerr << message << "\n";
    return code;
}

// The window: the recording's screen scaled to fit the --size box (540x960 by default).
void FitWindow(const RecordingHeader& h, int& width, int& height) {
    // The smaller ratio wins, so both sides fit: a 1000x1000 recording in a 540x960 box scales by
    // 0.54 to 540x540.
    const double scale =
        std::min(width / static_cast<double>(h.screenWidth), height / static_cast<double>(h.screenHeight));
    width = std::max(16, static_cast<int>(std::lround(h.screenWidth * scale)));
    height = std::max(16, static_cast<int>(std::lround(h.screenHeight * scale)));
}

} // namespace

int RunDesktopReplay(RunOptions o) {
    ReplayPlan plan;
    if (!PlanReplay(o, std::cerr, plan)) return exitcode::kUsage;
    const bool holdAtEnd = o.until.has_value();
    int width = o.width, height = o.height;
    FitWindow(plan.header, width, height);

    // Declared before the view and the session, so it is destroyed after them.
    SdlShutdown sdl;
    PlatformHooks hooks = HeadlessPlatform();
    plan.SetUpPlatform(hooks);
    hooks.assetRoot = FindAssetRoot();
    hooks.audio = CreateOpenAlDevice; // the replay is heard (its trace is the headless one's)
    DesktopView view;
    std::string error;
    if (!view.OpenWindow(width, height, true, hooks.assetRoot + "/assets/sprites/logo.png", error))
        return Fail("tetherblade: " + error, exitcode::kUsage);
    // Copied now because the hooks are moved into the session on the next line.
    const std::string assetRoot = hooks.assetRoot;
    Session session(std::move(plan.options), std::move(hooks));
    if (!session.running()) return Fail(session.message(), session.exitCode());
    view.LogGl();
    view.Show(std::make_unique<ViewArt>(assetRoot), true);
    if (!session.Start()) return Fail(session.message(), session.exitCode());
    // OpenWindow builds only the interface's program, so the world's must be built before the
    // first Draw.
    if (!view.FinishRenderer(error)) return Fail("tetherblade: " + error, exitcode::kUsage);

    bool paused = false;
    std::vector<std::string> keys;
    for (;;) {
        const Clock::time_point start = Clock::now();
        keys.clear();
        view.PumpViewerEvents(keys);
        bool step = !paused;
        for (const std::string& key : keys) {
            if (key == "Escape") view.Quit();
            if (key == "Space") step = paused = !paused;
            if (key == "Right" && paused) step = true;
        }
        if (view.quitRequested()) break;
        double dt = 1.0 / 60.0;
        if (step && session.running()) {
            // The frame about to be played is one past the session's current one, and its time is
            // also how long this pass lasts.
            dt = plan.FrameTime(session.frame() + 1);
            session.Step(dt);
            if (session.exitCode() != exitcode::kDone) break;
        }
        const bool ended = !session.running();
        if (ended && !holdAtEnd) break;
        std::string badge = "REPLAY  ";
        if (ended)
            badge += "ended at ";
        else if (paused)
            badge += "paused at ";
        badge += "frame " + std::to_string(session.frame());
        view.Draw(badge);
        view.Present();
        // The deadline counts from the start of the pass, so drawing time is part of it: with dt
        // 0.05 and 0.02 seconds spent, about 0.03 is slept. A pass that ran over does not sleep.
        std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(std::max(dt, 0.0))));
    }
    const int code = session.Finish();
    return Fail(session.message(), code);
}

} // namespace engine
