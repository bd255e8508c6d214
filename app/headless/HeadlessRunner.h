// The headless runner: "tetherblade --headless [options]". Loads the first scene, then runs frames of
// a fixed frame time with scripted input, writing the debug log and the trace. Every clock advances
// by the frame time; nothing reads the wall clock, so the same seed, script and build give the same
// log and trace byte for byte.
//
// Frame 1 is the first frame; lines written while the scene loads carry frame 0. Each frame:
//   1. the input state starts a new frame (Input::BeginFrame)
//   2. the script's commands of that frame run in file order, before any step of the frame: input
//      commands feed the input state, press taps a control, dump and store trace the state as it is
//      at the start of the frame (after the previous frame, before this one's steps)
//   3. the clock advances by the frame time and every loaded scene runs its frame
// "quit" stops after the frame it is in; --frames N stops after frame N.
// Exit codes: 0 done, 1 bad authored data, 2 bad command line or script, 3 a scripted action failed.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// args are the words after the program name ("--headless" included or not).
int RunHeadless(const std::vector<std::string>& args);
int RunHeadless(const std::vector<std::string>& args, std::ostream& err);
