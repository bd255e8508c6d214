// The collector's HTTP side: POST /v1/events and POST /v1/crash (no token), GET /health, and the
// dashboard behind the token (GET /, GET /api/summary, GET /api/crash/ID and its /log). Request
// threads check and parse what comes in; the one writer stores it; a request answers once its batch
// is committed, so an acknowledged batch is never lost when the collector is killed.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/collect/CollectStore.h"

namespace collect {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;       // 0: any free port (see CollectServer::port)
    std::string token;  // empty: the dashboard answers 403
    double rate = 10.0; // batches a second per install
    double burst = 20.0;
    nlohmann::json botFunnel; // ReadBotFunnel's, or null
};

class CollectServer {
public:
    CollectServer(CollectStore& store, ServerOptions options);
    ~CollectServer();

    // Binds the listening socket; false with `error` set when it cannot.
    bool Bind(std::string& error);
    int port() const;
    // Serves until Stop (from any thread).
    void Run();
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace collect
