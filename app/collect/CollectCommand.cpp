/*
 * Reads the command line into ServerOptions, then runs the collector until a signal stops it.
 * Values are checked before anything is opened, so a usage error leaves no database or socket
 * behind. After that the order matters: the stop signals are blocked, the store is opened, the
 * server is bound, and a watcher thread waits for a signal while the calling thread sits in Run.
 */
#include "app/collect/CollectCommand.h"

#include <charconv>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <pthread.h>
#include <thread>

#include "app/collect/CollectStore.h"
#include "app/collect/Dashboard.h"
#include "app/collect/Server.h"

namespace collect {

namespace {

constexpr int kExitStopped = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

const char* const kUsage =
    "usage: tetherblade collect --listen HOST:PORT --db FILE|postgresql://... [--token TOKEN] "
    "[--rate N] [--burst N] [--bot-funnel FILE]";

// The whole text must be the number: "10x" and " 10" fail. "inf" and "nan" do parse, but fail the
// comparisons.
bool ParsePositive(const std::string& text, double& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value > 0.0 && value < 1e9;
}

} // namespace

bool ParseListen(const std::string& text, std::string& host, int& port) {
    // The last colon separates the port, so "[::1]:8787" gives the host "[::1]", stored without
    // brackets as "::1". A bare "::1:8787" is refused, since its host part still holds colons.
    // Port 0 passes. host and port may already be changed when the result is false.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    host = text.substr(0, colon);
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') return false;
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string::npos) {
        return false;
    }
    const std::string digits = text.substr(colon + 1);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    return ec == std::errc() && end == digits.data() + digits.size() && port >= 0 && port <= 65535;
}

int RunCollect(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ServerOptions options;
    std::string listen, db, botFunnel;
    bool rateGiven = false, burstGiven = false;
    // Read before the arguments, so that --token overrides the environment.
    if (const char* token = std::getenv("TB_COLLECT_TOKEN")) options.token = token;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out << kUsage << "\n";
            return kExitStopped;
        }
        const bool takesValue = a == "--listen" || a == "--db" || a == "--token" || a == "--rate" ||
                                a == "--burst" || a == "--bot-funnel";
        if (!takesValue) {
            err << "tetherblade collect: unknown argument '" << a << "'\n" << kUsage << "\n";
            return kExitUsage;
        }
        if (i + 1 >= args.size()) {
            err << "tetherblade collect: " << a << " needs a value\n" << kUsage << "\n";
            return kExitUsage;
        }
        // Steps over the value as well, so it is not examined as an option; a repeated option
        // keeps its last value.
        const std::string& v = args[++i];
        if (a == "--listen") {
            listen = v;
        } else if (a == "--db") {
            db = v;
        } else if (a == "--token") {
            options.token = v;
        } else if (a == "--bot-funnel") {
            botFunnel = v;
        } else if (a == "--rate" || a == "--burst") {
            double value = 0.0;
            if (!ParsePositive(v, value)) {
                err << "tetherblade collect: " << a << " wants a positive number, not '" << v << "'\n";
                return kExitUsage;
            }
            (a == "--rate" ? options.rate : options.burst) = value;
            (a == "--rate" ? rateGiven : burstGiven) = true;
        }
    }
    if (listen.empty() || db.empty()) {
        err << "tetherblade collect: " << (listen.empty() ? "--listen" : "--db") << " is required\n"
            << kUsage << "\n";
        return kExitUsage;
    }
    if (!ParseListen(listen, options.host, options.port)) {
        err << "tetherblade collect: --listen wants HOST:PORT (such as 127.0.0.1:8787), not '" << listen
            << "'\n";
        return kExitUsage;
    }
    // A rate alone keeps bursts of two seconds' worth.
    if (rateGiven && !burstGiven) options.burst = std::max(1.0, 2.0 * options.rate);
    // Catches a value such as --burst 0.5, which ParsePositive lets through.
    if (options.burst < 1.0) {
        err << "tetherblade collect: --burst must be at least 1\n";
        return kExitUsage;
    }
    if (!botFunnel.empty()) {
        std::string error;
        options.botFunnel = ReadBotFunnel(botFunnel, error);
        // ReadBotFunnel returns null on failure and an object otherwise.
        if (options.botFunnel.is_null()) {
            err << "tetherblade collect: --bot-funnel: " << error << "\n";
            return kExitUsage;
        }
    }

    // SIGINT and SIGTERM stop the server from a thread of their own; every other thread (the
    // writer's, the HTTP library's) starts with them blocked.
    sigset_t stopSignals;
    // A new thread inherits the mask of the thread that creates it, so this must stay ahead of
    // OpenStore and CollectServer. A thread with these signals unblocked could take one by its
    // default action and end the process without a clean stop. A signal that arrives early stays
    // pending until sigwait picks it up.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Declared outside the server's block because the server is given a reference to it: the
    // server is destroyed first.
    std::unique_ptr<CollectStore> store;
    try {
        store = OpenStore(db);
    } catch (const StoreError& e) {
        err << "tetherblade collect: " << e.what() << "\n";
        return kExitFailed;
    }
    int code = kExitStopped;
    {
        CollectServer server(*store, options);
        std::string error;
        // The watcher does not exist yet, so this return has no thread to join.
        if (!server.Bind(error)) {
            err << "tetherblade collect: " << error << "\n";
            return kExitFailed;
        }
        const std::string where =
            (options.host.find(':') != std::string::npos ? "[" + options.host + "]" : options.host) + ":" +
            std::to_string(server.port());
        // A PostgreSQL URL can carry a password, so the kind of database is printed in its place.
        out << "collect: listening on http://" << where << " (" << (IsPostgresUrl(db) ? "PostgreSQL" : db)
            << ")\n";
        out << "collect: dashboard " << (options.token.empty() ? "off (no token)" : "at /, with its token")
            << "\n";
        // Run blocks, so unflushed lines could stay in the buffer until the collector stops.
        out.flush();
        std::thread watcher([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.Stop();
        });
        server.Run();
        // Run also returns when the server fails: wake the watcher if no signal did.
        pthread_kill(watcher.native_handle(), SIGTERM);
        // Joining comes after pthread_kill, because the thread's handle stays valid until the join
        // even if the watcher has already finished. It also keeps server and stopSignals, which
        // the watcher uses by reference, alive long enough.
        watcher.join();
        out << "collect: stopped\n";
    }
    return code;
}

} // namespace collect
