/*
 * Keeps one run's recording ring ready to be written out when the process gets a fatal signal, and
 * reports that recording at a later start. Arming copies the directory and the ring pointer into
 * globals, since a signal handler is given nothing but the signal; the handler works from those
 * and from stack buffers, without allocating. It writes the recording first and the last-crash
 * note second, then lets the signal take its default course. TakeLastCrashNote reads that note and
 * removes it.
 */
#include "app/session/CrashReport.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/session/Recording.h"

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr size_t kPathMax = 4096;

// Null means there is nothing to report: the handler then only passes the signal on.
const RecordingWriter* g_ring = nullptr;
char g_directory[kPathMax];
struct sigaction g_previous[sizeof kSignals / sizeof kSignals[0]];
bool g_armed = false;

// Appends text to buffer at *at, leaving room for the final zero.
void Append(char* buffer, size_t& at, size_t size, const char* text) {
    while (*text && at + 1 < size)
        buffer[at++] = *text++;
    buffer[at] = 0;
}

// Digits come out lowest first, are padded with zeros to width and are then copied in reverse: 5
// with width 2 gives '5', '0' and ends as "05". The value must be 0 or more.
void AppendNumber(char* buffer, size_t& at, size_t size, int64_t value, int width) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < 20);
    while (n < width && n < 20)
        digits[n++] = '0';
    while (n > 0 && at + 1 < size)
        buffer[at++] = digits[--n];
    buffer[at] = 0;
}

// crash-YYYYMMDD-HHMMSS.replay in UTC, from the seconds since the epoch (no library call that
// could take a lock: this runs in a signal handler).
void CrashName(char* buffer, size_t size, int64_t seconds) {
    const int64_t days = seconds / 86400, rest = seconds % 86400;
    // Civil date from days since 1970-01-01.
    const int64_t z = days + 719468, era = z / 146097, doe = z - era * 146097;
    // Years are counted from March here, so that a leap day is the last day of its year. Day 0
    // gives z 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10: day 1, month 1, and year 369
    // + 1600 + 1 = 1970, the last 1 because January belongs to the March year before.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1, month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    size_t at = 0;
    buffer[0] = 0;
    Append(buffer, at, size, g_directory);
    Append(buffer, at, size, "/crash-");
    AppendNumber(buffer, at, size, year, 4);
    AppendNumber(buffer, at, size, month, 2);
    AppendNumber(buffer, at, size, day, 2);
    Append(buffer, at, size, "-");
    AppendNumber(buffer, at, size, rest / 3600, 2);
    AppendNumber(buffer, at, size, rest / 60 % 60, 2);
    AppendNumber(buffer, at, size, rest % 60, 2);
    Append(buffer, at, size, ".replay");
}

void WriteText(int fd, const char* text) {
    size_t size = std::strlen(text);
    while (size > 0) {
        const ssize_t n = ::write(fd, text, size);
        if (n <= 0) return;
        text += n;
        size -= static_cast<size_t>(n);
    }
}

void OnFatalSignal(int signal) {
    const int savedErrno = errno;
    if (g_ring) {
        // The directory takes up to 4095 characters; the 29 of the file name and the final zero
        // fit into the rest.
        char path[kPathMax + 64];
        CrashName(path, sizeof path, static_cast<int64_t>(::time(nullptr)));
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const bool written = g_ring->WriteTo(fd);
            ::close(fd);
            char note[kPathMax + 16];
            size_t at = 0;
            note[0] = 0;
            Append(note, at, sizeof note, g_directory);
            Append(note, at, sizeof note, "/last-crash");
            const int noteFd = ::open(note, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (noteFd >= 0) {
                WriteText(noteFd, path);
                WriteText(noteFd, "\n");
                ::close(noteFd);
            }
            WriteText(2, written ? "tetherblade: crashed; the run's recording is "
                                 : "tetherblade: crashed; "
                                   "could not write all of ");
            WriteText(2, path);
            WriteText(2, "\n");
        }
        g_ring = nullptr;
    }
    // The default action (a core dump, the abort) follows with the same signal.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    errno = savedErrno;
    ::raise(signal);
}

} // namespace

void ArmCrashReport(const RecordingWriter* ring, const std::string& directory) {
    if (directory.size() >= kPathMax) return;
    std::memcpy(g_directory, directory.c_str(), directory.size() + 1);
    g_ring = ring;
    // When armed again for another ring, the handlers stay in place: installing them twice would
    // save OnFatalSignal itself as the previous action, and disarming could not bring the original
    // back.
    if (g_armed) return;
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    ::sigemptyset(&action.sa_mask);
    // SA_RESETHAND puts the default action back on entry, so the same signal raised inside the
    // handler ends the process instead of looping. SA_NODEFER leaves the signal unblocked, so the
    // raise at the handler's end takes effect at once.
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
        ::sigaction(kSignals[i], &action, &g_previous[i]);
    g_armed = true;
}

void DisarmCrashReport() {
    // The ring goes first: a signal during the restoring loop then finds nothing to read.
    g_ring = nullptr;
    if (!g_armed) return;
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    g_armed = false;
}

std::string TakeLastCrashNote(const std::string& directory) {
    const std::filesystem::path note = std::filesystem::path(directory) / "last-crash";
    std::ifstream in(note);
    if (!in) return "";
    std::string path;
    std::getline(in, path);
    in.close();
    std::error_code ec;
    // A failed removal is ignored; the message would then come again at the next start.
    std::filesystem::remove(note, ec);
    if (path.empty()) return "";
    return "tetherblade: the last run crashed; its recording is " + path +
           " (tetherblade --headless --replay " + path + " plays it)";
}
