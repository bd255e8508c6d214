// The crash report of a run: on a fatal signal (a bad memory access, a failed assert's abort, an
// uncaught exception's terminate) the run's recording ring is written as crash-<time>.replay in
// the report directory, with a note (last-crash) naming it; the next start in that directory says
// where the recording is and forgets the note. Only one run's ring is armed at a time.
#pragma once

#include <string>

class RecordingWriter;

// Arms the handlers for ring, reporting into directory (which must exist). Disarm before the
// ring goes away.
void ArmCrashReport(const RecordingWriter* ring, const std::string& directory);
void DisarmCrashReport();

// The line saying where the last crash's recording is ("" when the last run did not crash), and
// the note is removed.
std::string TakeLastCrashNote(const std::string& directory);
