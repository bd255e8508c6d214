/*
 * Serves the upload endpoints and the dashboard over cpp-httplib. An upload passes the checks on
 * media type and size, the parser and its install's rate limit, then goes to the Writer, and the
 * request's thread waits for the outcome before it answers. Dashboard requests must pass Allowed
 * first and read the store directly on their own thread. The constructor registers the routes;
 * after that Bind must succeed before Run, which blocks until Stop.
 */
#include "app/collect/Server.h"

#include <httplib.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <iostream>

#include "app/collect/Dashboard.h"
#include "app/collect/DashboardPage.h"
#include "app/collect/RateLimiter.h"
#include "app/collect/Token.h"
#include "app/collect/Writer.h"

namespace collect {

namespace {

using Json = nlohmann::json;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A steady clock for the rate limiter, so that a change of the system time neither refills nor
// empties a bucket.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Answer(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& why) {
    Answer(res, status, {{"error", why}});
}

// The media type of a Content-Type value, lower case, without its parameters.
std::string MediaType(const std::string& value) {
    // Without a ';' find gives npos and substr takes the whole value. "Application/JSON ;
    // charset=utf-8" becomes "application/json".
    std::string type = value.substr(0, value.find(';'));
    while (!type.empty() && type.back() == ' ')
        type.pop_back();
    for (char& c : type)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return type;
}

enum class BodyRead { Ok, TooLarge, Broken };

// The body (gunzipped by the HTTP library as it arrives), stopped as soon as it passes the limit so
// that a small compressed body cannot inflate without bound.
BodyRead ReadBody(const httplib::ContentReader& reader, std::string& body) {
    // The reader returns false both for a failed transfer and when the callback stops it; this
    // flag tells the two apart, so that the client gets 413 or 400.
    bool tooLarge = false;
    const bool ok = reader([&](const char* data, size_t length) {
        // Checked before the append, so `body` stays within the limit; a body of exactly
        // kMaxBodyBytes still passes.
        if (body.size() + length > kMaxBodyBytes) {
            tooLarge = true;
            return false;
        }
        body.append(data, length);
        return true;
    });
    if (tooLarge) return BodyRead::TooLarge;
    return ok ? BodyRead::Ok : BodyRead::Broken;
}

} // namespace

// The order of the members matters. The limiter is built from `options`, which must come before
// it, and since destruction runs in reverse, `http` goes before the limiter and writer that its
// handlers use.
struct CollectServer::Impl {
    // Not owned: the store must outlive the server.
    CollectStore& store;
    ServerOptions options;
    Writer writer;
    RateLimiter limiter;
    httplib::Server http;
    std::string page;
    // Stays -1 until Bind succeeds.
    int port = -1;

    Impl(CollectStore& s, ServerOptions o)
        : store(s), options(std::move(o)), writer(s), limiter(options.rate, options.burst),
          page(DashboardPage()) {}

    // False (with the answer set) when the request may not go on: wrong content type, a body too
    // large or unreadable.
    bool Body(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader,
              const char* contentType, std::string& body) {
        // The comparison is exact, so `contentType` must be given in lower case. It runs before
        // the body is read.
        if (MediaType(req.get_header_value("Content-Type")) != contentType) {
            Refuse(res, 415, std::string("Content-Type must be ") + contentType);
            return false;
        }
        switch (ReadBody(reader, body)) {
        case BodyRead::Ok:
            return true;
        case BodyRead::TooLarge:
            Refuse(res, 413, "the body is over 1 MB");
            return false;
        case BodyRead::Broken:
            Refuse(res, 400, "the body could not be read (a broken compression?)");
            return false;
        }
        return false;
    }

    // The ingest endpoints answer pages of any origin (the web game is served from elsewhere): no
    // credentials travel, so any origin may post, and the page may read Retry-After.
    static void OpenToPages(httplib::Response& res) {
        res.set_header("Access-Control-Allow-Origin", "*");
        res.set_header("Access-Control-Expose-Headers", "Retry-After");
    }
    // A page's preflight before it posts: what it may send.
    static void Preflight(const httplib::Request&, httplib::Response& res) {
        OpenToPages(res);
        res.set_header("Access-Control-Allow-Methods", "POST");
        res.set_header("Access-Control-Allow-Headers",
                       "Content-Type, Content-Encoding, X-Install, X-Crash-Id, X-Build, X-Platform");
        // A page on the internet may post to a collector on a private network it was pointed at.
        res.set_header("Access-Control-Allow-Private-Network", "true");
        // Lets the browser reuse the preflight's answer for 86400 seconds, one day, instead of
        // asking before each post.
        res.set_header("Access-Control-Max-Age", "86400");
        res.status = 204;
    }

    // True means the 429 is already set and the handler must return. Batches and crashes draw on
    // the same bucket of an install.
    bool Limited(const std::string& install, httplib::Response& res) {
        const double wait = limiter.Take(install, SteadySeconds());
        if (wait <= 0.0) return false;
        // Retry-After holds whole seconds, rounded up so that a client that obeys it does not come
        // back too early: 0.075 becomes 1, and 1.2 becomes 2.
        res.set_header("Retry-After", std::to_string(static_cast<int64_t>(std::ceil(wait))));
        Refuse(res, 429, "too many requests from this install");
        return true;
    }

    void Events(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
        // Set before any check, because without these headers a page of another origin could not
        // read a refusal either.
        OpenToPages(res);
        std::string body;
        if (!Body(req, res, reader, "application/x-ndjson", body)) return;
        auto parsed = ParseBatch(body);
        if (const Rejection* r = std::get_if<Rejection>(&parsed)) return Refuse(res, r->status, r->why);
        Batch& batch = std::get<Batch>(parsed);
        // Comes after the parsing because the install is named inside the body.
        if (Limited(batch.envelope.install, res)) return;
        // Counted now, since the batch is moved to the writer below.
        const size_t events = batch.events.size();
        try {
            // Waits until the writer is done with the batch; a failure it passes on is thrown here
            // and becomes the 500 below.
            const Stored stored = writer.Add(std::move(batch), NowMs()).get();
            // A duplicate is also a 200: a client that sends again after a lost answer learns that
            // its batch is stored and can stop.
            if (stored == Stored::Duplicate)
                Answer(res, 200, {{"stored", 0}, {"duplicate", true}});
            else
                Answer(res, 200, {{"stored", events}});
        } catch (const std::exception& e) {
            std::cerr << "collect: " << e.what() << "\n";
            Refuse(res, 500, "the collector could not store the batch; send it again later");
        }
    }

    void CrashUpload(const httplib::Request& req, httplib::Response& res,
                     const httplib::ContentReader& reader) {
        OpenToPages(res);
        std::string body;
        if (!Body(req, res, reader, "application/x-tetherblade-crash", body)) return;
        auto parsed =
            ParseCrash(req.get_header_value("X-Install"), req.get_header_value("X-Crash-Id"),
                       req.get_header_value("X-Build"), req.get_header_value("X-Platform"), std::move(body));
        if (const Rejection* r = std::get_if<Rejection>(&parsed)) return Refuse(res, r->status, r->why);
        Crash& crash = std::get<Crash>(parsed);
        if (Limited(crash.install, res)) return;
        try {
            const Stored stored = writer.Add(std::move(crash), NowMs()).get();
            if (stored == Stored::Duplicate)
                Answer(res, 200, {{"stored", 0}, {"duplicate", true}});
            else
                Answer(res, 200, {{"stored", 1}});
        } catch (const std::exception& e) {
            std::cerr << "collect: " << e.what() << "\n";
            Refuse(res, 500, "the collector could not store the crash; send it again later");
        }
    }

    // The dashboard's gate: 403 when the collector has no token or the request's is wrong, 401 when
    // the request carries none.
    bool Allowed(const httplib::Request& req, httplib::Response& res) {
        // Tested first, so that an empty configured token turns the dashboard off instead of being
        // compared with what the request carries.
        if (options.token.empty()) {
            Refuse(res, 403, "the dashboard is off: the collector was started without a token");
            return false;
        }
        std::string given(BearerToken(req.get_header_value("Authorization")));
        // The query parameter counts only when the header gives no token; it lets a plain link
        // open the page.
        if (given.empty()) given = req.get_param_value("token");
        if (given.empty()) {
            res.set_header("WWW-Authenticate", "Bearer");
            Refuse(res, 401, "the dashboard needs its token");
            return false;
        }
        if (!SameToken(options.token, given)) {
            Refuse(res, 403, "wrong token");
            return false;
        }
        // Answers stay out of caches, and the page's address, which may carry the token, is not
        // passed on as a referrer.
        res.set_header("Cache-Control", "no-store");
        res.set_header("Referrer-Policy", "no-referrer");
        return true;
    }

    // Runs a handler that reads the store. The exception's text goes to the log, while the client
    // gets only a general message.
    template <typename Handler> void Guarded(httplib::Response& res, Handler handler) {
        try {
            handler();
        } catch (const std::exception& e) {
            std::cerr << "collect: " << e.what() << "\n";
            Refuse(res, 500, "the collector could not read its database");
        }
    }

    // The handlers capture `this`, which stays valid because CollectServer keeps the Impl behind a
    // pointer and does not move it.
    void Routes() {
        http.Post("/v1/events", [this](const httplib::Request& req, httplib::Response& res,
                                       const httplib::ContentReader& reader) { Events(req, res, reader); });
        http.Post("/v1/crash",
                  [this](const httplib::Request& req, httplib::Response& res,
                         const httplib::ContentReader& reader) { CrashUpload(req, res, reader); });
        http.Options("/v1/events", Preflight);
        http.Options("/v1/crash", Preflight);
        http.Get("/health", [](const httplib::Request&, httplib::Response& res) {
            Answer(res, 200, {{"ok", true}, {"schema", kSchema}});
        });
        http.Get("/", [this](const httplib::Request& req, httplib::Response& res) {
            if (!Allowed(req, res)) return;
            // Blocks everything except what the page needs: its inlined script and style, requests
            // to this collector, and images from here or from data: URLs.
            res.set_header("Content-Security-Policy",
                           "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
                           "connect-src 'self'; img-src 'self' data:");
            res.set_content(page, "text/html; charset=utf-8");
        });
        http.Get("/api/summary", [this](const httplib::Request& req, httplib::Response& res) {
            if (!Allowed(req, res)) return;
            Guarded(res, [&] { Answer(res, 200, Summarize(store, options.botFunnel, NowMs())); });
        });
        // Group 1 is the id and group 2 the optional suffix: /api/crash/abc/log gives "abc" with
        // `log` true, /api/crash/abc gives it with `log` false.
        http.Get(R"(/api/crash/([^/]+)(/log)?)", [this](const httplib::Request& req, httplib::Response& res) {
            if (!Allowed(req, res)) return;
            const std::string id = req.matches[1];
            const bool log = req.matches[2].matched;
            // Checked before the lookup and before the id becomes part of the Content-Disposition
            // header.
            if (!IsId(id)) return Refuse(res, 400, "not a crash id");
            Guarded(res, [&] {
                const std::optional<std::string> body = store.CrashBody(id);
                if (!body) return Refuse(res, 404, "no such crash");
                const auto [recording, tail] = SplitCrash(*body);
                if (log) return res.set_content(std::string(tail), "text/plain; charset=utf-8");
                res.set_header("Content-Disposition", "attachment; filename=\"crash-" + id + ".replay\"");
                res.set_content(std::string(recording), "application/octet-stream");
            });
        });
        // The library's own cap is twice ReadBody's, so a body just over the limit still reaches
        // ReadBody and gets the JSON answer.
        http.set_payload_max_length(2 * kMaxBodyBytes);
        // Answers go out at once, not held for the client's acknowledgement of the last packet.
        http.set_tcp_nodelay(true);
        http.set_read_timeout(10);
        // An idle kept-alive connection holds one of the library's threads: let it go soon, so that
        // many clients sending now and then do not queue behind idle ones.
        http.set_keep_alive_timeout(2);
        http.set_write_timeout(10);
    }
};

CollectServer::CollectServer(CollectStore& store, ServerOptions options)
    : impl_(std::make_unique<Impl>(store, std::move(options))) {
    impl_->Routes();
}

// Stop makes Run return but does not wait for it. A thread inside Run must have left it before the
// server is destroyed, since it works on the Impl.
CollectServer::~CollectServer() {
    Stop();
}

bool CollectServer::Bind(std::string& error) {
    const std::string& host = impl_->options.host;
    // Cleared so that the message below does not report an error left by some earlier call.
    errno = 0;
    // Port 0 lets the system choose, and the chosen port is returned, or a negative number on
    // failure. With a fixed port a failure leaves -1 in place, so the one test below covers both.
    if (impl_->options.port == 0) {
        impl_->port = impl_->http.bind_to_any_port(host.c_str());
    } else if (impl_->http.bind_to_port(host.c_str(), impl_->options.port)) {
        impl_->port = impl_->options.port;
    }
    if (impl_->port <= 0) {
        error = "cannot listen on " + host + ":" + std::to_string(impl_->options.port) +
                (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

int CollectServer::port() const {
    return impl_->port;
}

void CollectServer::Run() {
    impl_->http.listen_after_bind();
}

void CollectServer::Stop() {
    impl_->http.stop();
}

} // namespace collect
