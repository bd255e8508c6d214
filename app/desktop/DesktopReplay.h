// "tetherblade --replay FILE": a recording played in the window, on its own frame times (each
// frame shown for the time it took when it was recorded), the same session a headless replay
// plays (app/session/ReplayPlan.h), so --log and --trace give what the headless replay gives. The
// window's input stays out of the game: a REPLAY badge with the frame number sits at the top left,
// Space pauses and resumes, Right steps one frame while paused, Escape or the close button stops.
// The window closes at the recording's end; with --until it holds that frame until closed.
#pragma once

#include "app/session/Options.h"

namespace engine {

int RunDesktopReplay(RunOptions options);

} // namespace engine
