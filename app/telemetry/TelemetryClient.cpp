/*
 * Carries analytics events from the main thread to a collector through one worker thread. Send
 * stamps an event and, depending on consent, drops it, holds it in waiting_ or appends it to
 * incoming_. Frame decides when work is due and raises flags under mutex_; Run takes the flags and
 * lists in one go, then does the queue, file and network work with the lock released. A send's
 * result comes back through outcome_, which a later Frame feeds to the schedule. Finish hands over
 * one last pass and joins the worker, after which new events are dropped.
 */
#include "app/telemetry/TelemetryClient.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/core/Time.h"
#include "engine/locale/Locale.h"
#include "engine/platform/Focus.h"
#include "engine/store/KeyValueStore.h"

namespace {

// Accepts 1 to 64 ASCII letters, digits, '_' or '-'. The id goes into a request header and into
// crash ids, so a line with a space or a stray carriage return is rejected and the constructor
// draws a new id.
bool ValidId(const std::string& id) {
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

// An empty directory gives an empty path, which the code below takes to mean that nothing is kept
// on disk.
std::string Join(const std::string& dir, const char* name) {
    if (dir.empty()) return {};
    return (std::filesystem::path(dir) / name).string();
}

std::set<std::string> ReadLines(const std::string& path) {
    std::set<std::string> lines;
    if (path.empty()) return lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.insert(line);
    return lines;
}

// The crash recordings in dir that telemetry-crashes does not list, oldest first.
std::vector<std::string> UnsettledCrashes(const std::string& dir, const std::string& settledPath) {
    std::vector<std::string> names;
    if (dir.empty()) return names;
    const std::set<std::string> settled = ReadLines(settledPath);
    std::error_code ec;
    // With the error code, a directory that cannot be opened gives an empty range instead of an
    // exception, so the run starts with no crashes to offer.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("crash-") && name.ends_with(".replay") && !settled.count(name) &&
            entry.is_regular_file(ec))
            names.push_back(name);
    }
    // SendCrashes relies on this order: it attaches the log tail to the last name.
    std::sort(names.begin(), names.end());
    return names;
}

// The language the game speaks; before it has chosen one, the fallback it would speak.
std::string Language() {
    const std::string& language = engine::locale::Locale::language();
    return language.empty() ? engine::locale::Locale::kFallback : language;
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TelemetryClient::TelemetryClient(const TelemetrySetup& setup, std::unique_ptr<TelemetryTransport> transport,
                                 size_t capacity)
    : setup_(setup), transport_(std::move(transport)), capacity_(capacity ? capacity : 1),
      schedule_(engine::Time::realtimeSinceStartup()), queue_(capacity) {
    if (setup_.entropy) {
        random_.Seed(*setup_.entropy);
    } else {
        std::random_device device;
        // Two 32-bit draws fill the 64-bit seed, one in the high half and one in the low half.
        random_.Seed((static_cast<uint64_t>(device()) << 32) ^ device());
    }
    // The install id lives beside the store, not in it: the game's store (and so the trace's
    // store lines and a recording's starting store) stays as it is without telemetry.
    const std::string installPath = Join(setup_.dataDir, kInstallFile);
    {
        std::ifstream in(installPath);
        if (in) std::getline(in, installId_);
    }
    // A missing file leaves the id empty, which fails the check just as a malformed one does, so
    // both cases end in a fresh id.
    if (!ValidId(installId_)) {
        installId_ = RandomId(24);
        if (!installPath.empty()) std::ofstream(installPath, std::ios::trunc) << installId_ << "\n";
    }
    sessionId_ = RandomId(16);
    origin_ = {sessionId_, setup_.build, setup_.platform, Language()};
    nextSave_ = engine::Time::realtimeSinceStartup() + kSaveInterval;
    focused_ = engine::Focus::hasFocus();

    // Settle builds the same path, with the same fallback to the crash directory. The two must
    // stay alike, or settled recordings would be offered again.
    const std::string settledPath =
        Join(setup_.dataDir.empty() ? setup_.crashDir : setup_.dataDir, kCrashesFile);
    crashes_ = UnsettledCrashes(setup_.crashDir, settledPath);
    if (setup_.operatorConsent) {
        mode_ = Mode::Sharing;
        crashesToSend_ = crashes_;
    } else {
        const engine::KeyValueStore& s = engine::Store();
        // No stored answer means Waiting, which is distinct from a stored no: the first holds
        // events for a later yes, the second drops them.
        mode_ = !s.HasKey(engine::TelemetryConsent::kStoreKey) ? Mode::Waiting
                : engine::TelemetryConsent::granted()          ? Mode::Sharing
                                                               : Mode::Off;
    }
    engine::TelemetryConsent::Offer(!setup_.operatorConsent, !crashes_.empty(), this);
    engine::Analytics::SetObserver(this);
    funnel_ = std::make_unique<PlayFunnel>(*this);
    engine::Log::AddSink(this);

    queuePath_ = Join(setup_.dataDir, kQueueFile);
    busy_ = true; // until the worker has read the queue file
    // Started last, because Run reads setup_, installId_ and queuePath_ without the lock; they
    // must be set by now and stay unchanged while the worker lives.
    worker_ = std::thread([this] { Run(); });
}

// Joins the worker before the members it uses are destroyed. After an explicit Finish this call
// returns at once.
TelemetryClient::~TelemetryClient() {
    Finish(engine::Time::realtimeSinceStartup());
}

std::string TelemetryClient::RandomId(size_t length) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string id(length, 'A');
    for (char& c : id)
        c = kLetters[random_.NextBits() % (sizeof kLetters - 1)];
    return id;
}

void TelemetryClient::Send(std::string_view service, std::string_view event, const nlohmann::json& args) {
    if (mode_ == Mode::Off || finished_) return;
    const nlohmann::json fields = {
        {"service", service}, {"event", event}, {"args", args}, {"t", engine::Time::realtimeSinceStartup()}};
    std::string line = fields.dump();
    if (mode_ == Mode::Waiting) {
        // At capacity the oldest event gives way: with room for 3, the fourth pushes out the
        // first. capacity_ is at least 1, so there is an element to erase here.
        if (waiting_.size() >= capacity_) waiting_.erase(waiting_.begin());
        waiting_.push_back(std::move(line));
        return;
    }
    // Each event takes its own copy of the origin, so a language change marks later events and
    // leaves those already handed over as they were.
    origin_.locale = Language();
    std::lock_guard<std::mutex> lock(mutex_);
    // The worker is not woken for single events; they sit in incoming_ until a save or a send
    // falls due.
    incoming_.push_back({origin_, std::move(line)});
    unsaved_ = true;
}

void TelemetryClient::Write(std::string_view line) {
    // The funnel is gone once Finish has run, hence the check.
    if (funnel_) funnel_->SeeLine(line);
}

void TelemetryClient::FunnelStep(const char* step) {
    Send(PlayFunnel::kService, PlayFunnel::kEvent, nlohmann::json::array({step}));
}

void TelemetryClient::Frame(double now) {
    if (finished_) return;
    funnel_->Frame(now);
    // The flag lets a frame without news skip the lock. Its acquire pairs with the worker's
    // release store.
    if (outcomeReady_.load(std::memory_order_acquire)) {
        std::optional<Outcome> outcome;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            outcome.swap(outcome_);
            outcomeReady_.store(false, std::memory_order_relaxed);
        }
        sending_ = false;
        if (outcome && outcome->delivered)
            schedule_.Delivered(now);
        else if (outcome)
            schedule_.Failed(now, random_.Unit(), outcome->retryAfter);
    }
    const bool focused = engine::Focus::hasFocus();
    if (focused_ && !focused) schedule_.Soon(now); // the game pauses: send what there is
    focused_ = focused;
    // One send at a time: while sending_ is set, the due time stays in the past without starting
    // another, and the outcome then moves it.
    const bool send = mode_ == Mode::Sharing && !sending_ && schedule_.Due(now);
    const bool save = now >= nextSave_;
    if (!send && !save) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (save) nextSave_ = now + kSaveInterval;
        // A save with nothing new does not wake the worker. A send goes ahead regardless, since
        // the queue may hold events from an earlier run or a failed attempt.
        if (!send && !unsaved_) return;
        unsaved_ = false;
        saveWanted_ = true;
        if (send) {
            sendWanted_ = true;
            sending_ = true;
            sentAt_ = now;
        }
    }
    // Woken outside the lock, so the worker does not wake only to wait for it.
    wake_.notify_one();
}

void TelemetryClient::Finish(double now) {
    if (finished_) return;
    finished_ = true;
    // The observer and the log sink are detached before the funnel is destroyed, so no more events
    // or log lines arrive through them while it goes away.
    engine::Analytics::SetObserver(nullptr);
    engine::Log::RemoveSink(this);
    funnel_.reset();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The end of the run sends whatever waits, backoff or not: the process is about to go.
        if (mode_ == Mode::Sharing) {
            sendWanted_ = true;
            sentAt_ = now;
        }
        saveWanted_ = true;
        // Run tests stop_ only at the end of a pass, so the final send and save requested here are
        // carried out before the join returns.
        stop_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
}

void TelemetryClient::ConsentAnswered(bool share) {
    if (finished_) return;
    const double now = engine::Time::realtimeSinceStartup();
    if (share) {
        // Only a change to sharing brings the next send forward; a repeated yes leaves the
        // schedule alone. Soon still respects a running backoff.
        const bool was = mode_ == Mode::Sharing;
        mode_ = Mode::Sharing;
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::string& line : waiting_)
            incoming_.push_back({origin_, std::move(line)});
        waiting_.clear();
        unsaved_ = true;
        if (!was) schedule_.Soon(now);
        return;
    }
    mode_ = Mode::Off;
    waiting_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    // Events not yet taken by the worker are dropped here, while clearWanted_ makes it empty the
    // queue and rewrite the file. Waking it now avoids waiting for the next save.
    incoming_.clear();
    clearWanted_ = true;
    wake_.notify_one();
}

void TelemetryClient::CrashAnswered(bool send) {
    if (finished_) return;
    std::lock_guard<std::mutex> lock(mutex_);
    (send ? crashesToSend_ : crashesToSettle_) = crashes_;
    wake_.notify_one();
}

void TelemetryClient::WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Events left in incoming_ do not count as pending, because they alone never wake the worker.
    idle_.wait(lock, [this] {
        return !busy_ && !sendWanted_ && !saveWanted_ && !clearWanted_ && crashesToSend_.empty() &&
               crashesToSettle_.empty();
    });
}

void TelemetryClient::Note(const std::string& line) {
    (setup_.err ? *setup_.err : std::cerr) << line << "\n";
}

void TelemetryClient::Run() {
    // Loading happens before the first pass, so events saved by an earlier run are in the queue
    // before this run's are pushed.
    if (!queuePath_.empty() && !queue_.Load(queuePath_))
        Note("telemetry: cannot read the queue " + queuePath_ + "; it starts empty");
    for (;;) {
        std::vector<Incoming> incoming;
        std::vector<std::string> crashes, settle;
        bool send = false, save = false, clear = false, stop = false;
        double sentAt = 0.0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            busy_ = false;
            idle_.notify_all();
            wake_.wait(lock, [this] {
                return sendWanted_ || saveWanted_ || clearWanted_ || stop_ || !crashesToSend_.empty() ||
                       !crashesToSettle_.empty();
            });
            busy_ = true;
            // Swapping empties the shared lists under the lock, so the main thread can go on
            // adding while this pass works on its own copies.
            incoming.swap(incoming_);
            crashes.swap(crashesToSend_);
            settle.swap(crashesToSettle_);
            send = sendWanted_;
            save = saveWanted_;
            clear = clearWanted_;
            stop = stop_;
            sentAt = sentAt_;
            sendWanted_ = saveWanted_ = clearWanted_ = false;
        }
        bool changed = clear || !incoming.empty();
        // Clearing comes before pushing. A no has already emptied incoming_, so what was taken
        // along with the clear arrived after it and must survive.
        if (clear) queue_.Clear();
        for (Incoming& e : incoming)
            queue_.Push(e.origin, std::move(e.line));
        if (!crashes.empty()) SendCrashes(crashes);
        if (!settle.empty()) Settle(settle);
        if (send) {
            const Outcome outcome = Deliver(sentAt);
            // Deliver may have removed batches, so the file is rewritten below; otherwise the next
            // run would load and send them again.
            changed = true;
            std::lock_guard<std::mutex> lock(mutex_);
            outcome_ = outcome;
            outcomeReady_.store(true, std::memory_order_release);
        }
        if ((changed || save) && !queuePath_.empty() && !queue_.Save(queuePath_) && !warnedSave_) {
            warnedSave_ = true;
            Note("telemetry: cannot write the queue " + queuePath_ + "; its events are kept in memory");
        }
        if (stop) break;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    busy_ = false;
    idle_.notify_all();
}

// Returns delivered once no batch is left, even if some were refused. A 400 drops its batch and
// the loop goes on; a 429, a 503 or no answer keeps the batch and ends the attempt, so Frame
// starts a backoff.
TelemetryClient::Outcome TelemetryClient::Deliver(double sentAt) {
    while (std::optional<TelemetryBatch> batch = queue_.Next(installId_, sentAt)) {
        const TransportAnswer answer =
            transport_->Post("/v1/events", "application/x-ndjson", {}, batch->body);
        if (answer.status >= 200 && answer.status < 300) {
            queue_.Remove(batch->id);
            continue;
        }
        if (answer.status >= 400 && answer.status < 500 && answer.status != 429) {
            // Refused for good: sending it again would be refused again.
            queue_.Remove(batch->id);
            if (!warnedRejected_)
                Note("telemetry: the collector refused a batch of " + std::to_string(batch->events) +
                     " events (" + std::to_string(answer.status) + "): " + answer.body.substr(0, 200));
            warnedRejected_ = true;
            continue;
        }
        return Outcome{false, answer.retryAfter};
    }
    return Outcome{true, std::nullopt};
}

void TelemetryClient::SendCrashes(const std::vector<std::string>& names) {
    std::vector<std::string> settled;
    for (const std::string& name : names) {
        const std::string path = (std::filesystem::path(setup_.crashDir) / name).string();
        std::string body = ReadFile(path);
        body += "--- log tail\n";
        // The log tail is the last crashed run's: it goes with the newest recording.
        if (name == names.back()) body += setup_.crashLogTail;
        const std::string stem = name.substr(0, name.size() - std::string(".replay").size());
        const TelemetryTransport::Headers headers = {
            {"X-Install", installId_},
            {"X-Crash-Id", installId_ + "-" + stem.substr(6)},
            {"X-Build", setup_.build},
            {"X-Platform", setup_.platform == "web" ? "web" : "desktop"}};
        const TransportAnswer answer =
            transport_->Post("/v1/crash", "application/x-tetherblade-crash", headers, body);
        if (answer.status >= 200 && answer.status < 300) {
            settled.push_back(name);
        } else if (answer.status >= 400 && answer.status < 500 && answer.status != 429) {
            Note("telemetry: the collector refused the crash recording " + name + " (" +
                 std::to_string(answer.status) + ")");
            settled.push_back(name);
        }
        // Otherwise it stays unsettled and is offered again at the next start.
    }
    // Names are recorded only after an answer that settles them, so a recording whose upload
    // failed stays off the list.
    Settle(settled);
}

void TelemetryClient::Settle(const std::vector<std::string>& names) {
    if (names.empty()) return;
    const std::string path = Join(setup_.dataDir.empty() ? setup_.crashDir : setup_.dataDir, kCrashesFile);
    if (path.empty()) return;
    // Appending keeps the names settled by earlier runs, one per line as ReadLines expects.
    std::ofstream out(path, std::ios::app);
    for (const std::string& name : names)
        out << name << "\n";
}
