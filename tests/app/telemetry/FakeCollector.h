// A stand-in collector on loopback for the telemetry client's tests: it stores each batch once by
// its id (a resent batch is answered as a duplicate), keeps the crash uploads, and can be taken
// down and brought up again on the same port, or made to answer with a given status.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tests {

class FakeCollector {
public:
    struct Batch {
        nlohmann::json envelope;
        std::vector<nlohmann::json> events;
        std::string encoding; // the request's Content-Encoding (the library has inflated the body)
    };
    struct Crash {
        std::map<std::string, std::string> headers;
        std::string body;
    };

    FakeCollector() { port_ = Probe(); }
    ~FakeCollector() { Down(); }

    // Listens on the port (the same one every time).
    void Up() {
        if (server_) return;
        server_ = std::make_unique<httplib::Server>();
        server_->Post("/v1/events", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            ++posts_;
            if (status_ != 200) {
                res.status = status_;
                if (status_ == 429) res.set_header("Retry-After", "7");
                return;
            }
            Batch batch;
            batch.encoding = req.get_header_value("Content-Encoding");
            std::istringstream in(req.body);
            std::string line;
            std::getline(in, line);
            batch.envelope = nlohmann::json::parse(line, nullptr, false);
            while (std::getline(in, line))
                if (!line.empty()) batch.events.push_back(nlohmann::json::parse(line, nullptr, false));
            const std::string id = batch.envelope.value("batch", "");
            if (!ids_.insert(id).second) {
                res.set_content("{\"stored\":0,\"duplicate\":true}", "application/json");
                return;
            }
            res.set_content("{\"stored\":" + std::to_string(batch.events.size()) + "}", "application/json");
            batches_.push_back(std::move(batch));
        });
        server_->Post("/v1/crash", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            Crash crash;
            for (const char* h :
                 {"X-Install", "X-Crash-Id", "X-Build", "X-Platform", "Content-Type", "Content-Encoding"})
                crash.headers[h] = req.get_header_value(h);
            crash.body = req.body;
            crashes_.push_back(std::move(crash));
            res.set_content("{\"stored\":1}", "application/json");
        });
        if (!server_->bind_to_port("127.0.0.1", port_)) throw std::runtime_error("cannot listen");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running())
            std::this_thread::yield();
    }
    void Down() {
        if (!server_) return;
        server_->stop();
        thread_.join();
        server_.reset();
    }
    void AnswerWith(int status) {
        std::lock_guard<std::mutex> lock(mutex_);
        status_ = status;
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<Batch> batches() {
        std::lock_guard<std::mutex> lock(mutex_);
        return batches_;
    }
    std::vector<Crash> crashes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return crashes_;
    }
    // Every stored event's name, in the order stored.
    std::vector<std::string> events() {
        std::vector<std::string> names;
        for (const Batch& b : batches())
            for (const nlohmann::json& e : b.events)
                names.push_back(e.value("event", ""));
        return names;
    }
    int posts() {
        std::lock_guard<std::mutex> lock(mutex_);
        return posts_;
    }

private:
    // A free port, found by binding a socket to any and closing it (a server left unstarted would
    // keep its socket listening, and the port would answer nobody).
    static int Probe() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t size = sizeof address;
        int port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port = ntohs(address.sin_port);
        ::close(fd);
        return port;
    }

    int port_ = 0;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::mutex mutex_;
    int status_ = 200;
    int posts_ = 0;
    std::set<std::string> ids_;
    std::vector<Batch> batches_;
    std::vector<Crash> crashes_;
};

} // namespace tests
