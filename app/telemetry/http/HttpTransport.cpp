/*
 * Sends telemetry bodies through one httplib client that lives as long as the transport. The
 * constructor splits the collector's url into the origin the client connects to and a path prefix
 * that Post puts before each path. A static initialiser at the end hands the maker function to the
 * telemetry code.
 */
#include "app/telemetry/http/HttpTransport.h"

#include <httplib.h>

#include <cstdlib>

#include "app/telemetry/NativeTelemetry.h"

namespace {

constexpr const char* kScheme = "http://";

// host:port and the path prefix of a checked url.
std::pair<std::string, std::string> Split(const std::string& url) {
    // Cuts the scheme by length without comparing it, so the url must already be known to start
    // with it.
    const std::string rest = url.substr(std::string(kScheme).size());
    const size_t slash = rest.find('/');
    std::string prefix = slash == std::string::npos ? "" : rest.substr(slash);
    while (!prefix.empty() && prefix.back() == '/')
        prefix.pop_back();
    return {std::string(kScheme) + rest.substr(0, slash), prefix};
}

class HttpTransport : public TelemetryTransport {
public:
    explicit HttpTransport(const std::string& url) {
        auto [origin, prefix] = Split(url);
        prefix_ = prefix;
        client_ = std::make_unique<httplib::Client>(origin);
        // Arguments are seconds and microseconds.
        client_->set_connection_timeout(2, 0);
        client_->set_read_timeout(5, 0);
        client_->set_write_timeout(5, 0);
        client_->set_keep_alive(true);
        // Bodies go gzipped (Content-Encoding: gzip; the library's zlib): JSON lines shrink several
        // times over, and the collector inflates them.
        client_->set_compress(true);
    }

    TransportAnswer Post(const std::string& path, const std::string& contentType, const Headers& headers,
                         const std::string& body) override {
        httplib::Headers h;
        for (const auto& [name, value] : headers)
            h.emplace(name, value);
        TransportAnswer answer;
        httplib::Result result = client_->Post(prefix_ + path, h, body, contentType);
        // No response at all leaves the default status 0.
        if (!result) return answer;
        answer.status = result->status;
        answer.body = result->body;
        if (result->has_header("Retry-After")) {
            char* end = nullptr;
            const std::string value = result->get_header_value("Retry-After");
            const double seconds = std::strtod(value.c_str(), &end);
            // Retry-After may also be an HTTP date; strtod then consumes nothing and the header is
            // ignored, while "120" gives 120 seconds.
            if (end != value.c_str() && seconds >= 0.0) answer.retryAfter = seconds;
        }
        return answer;
    }

private:
    std::unique_ptr<httplib::Client> client_;
    std::string prefix_;
};

} // namespace

std::unique_ptr<TelemetryTransport> MakeHttpTransport(const std::string& url) {
    return std::make_unique<HttpTransport>(url);
}

namespace {
// The comma expression makes the call during static initialisation and gives the constant its
// value.
const bool g_registered = (SetTelemetryTransportMaker(MakeHttpTransport), true);
} // namespace
