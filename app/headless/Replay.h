// "tetherblade --headless --replay FILE": a recording (app/session/Recording.h) played with its
// own scene, seed, screen, starting store and frame times, on the headless platform, so that it
// gives the log, trace and final store of the run that made it. The store lives in a temporary
// directory removed at the end, or in --data-dir (emptied first, then left as the run left it):
// a replay never touches the user's own data directory.
#pragma once

#include <iosfwd>

#include "app/session/Options.h"

int RunReplay(RunOptions options, std::ostream& err);
