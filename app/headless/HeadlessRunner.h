// The headless runner: "tetherblade --headless [options]" (options: app/session/Options.h). A
// session (app/session/Session.h) on the headless platform: the recording audio and haptics
// devices, the store in --data-dir, and every clock advanced by the fixed frame time (--dt,
// default 1/60), so the same seed, script and build give the same log and trace byte for byte.
// Exit codes: 0 done, 1 bad authored data, 2 bad command line or script, 3 a scripted action failed.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/session/Session.h"

// The headless platform: recording devices, the SQLite store in the data directory (the user's
// data directory when none is given), seed 0. In-process callers (the balancing bot) start their
// sessions with it too.
PlatformHooks HeadlessPlatform();

// args are the words after the program name ("--headless" included or not).
int RunHeadless(const std::vector<std::string>& args);
int RunHeadless(const std::vector<std::string>& args, std::ostream& err);
