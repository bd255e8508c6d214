// What a replay plays, whichever entry point shows it (the headless runner, the window): the
// recording named by --replay read and checked (another build warns, or with --strict refuses),
// and the session options that play it with its own scene, seed, developer mode, input, starting
// store and last frame (--until stops earlier), on a store in a temporary directory removed with
// the plan, or in --data-dir. The frame time of each frame comes from FrameTime, the system the
// run saw (screen, languages, reduced motion) from SetUpPlatform.
#pragma once

#include <iosfwd>
#include <map>
#include <string>

#include "app/session/Options.h"
#include "app/session/Recording.h"

// A fresh directory under the system's temporary one, removed with this.
struct TemporaryDirectory {
    std::string path;
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
};

struct ReplayPlan {
    RecordingHeader header;
    std::map<int64_t, double> frameTimes;
    int64_t lastFrame = 0; // the frame the replay stops after
    SessionOptions options;
    TemporaryDirectory temporary;

    // The frame time of frame (the last one set at or before it).
    double FrameTime(int64_t frame) const;
    // The recorded system as the platform's: its screen, languages and reduced-motion preference.
    void SetUpPlatform(PlatformHooks& hooks) const;
};

// Fills plan from o (its session options are moved); false, with the message written to err, when
// the recording cannot be played (exit code 2).
bool PlanReplay(RunOptions& o, std::ostream& err, ReplayPlan& plan);
