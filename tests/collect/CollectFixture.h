// What the collector's tests share: a store on either database (SQLite in a temporary file, or the
// PostgreSQL server named by TB_COLLECT_PG_URL, emptied first; tests/collect/with_postgres.sh starts
// one), batch bodies, gzip, an in-process server and the collector program run as a process.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/collect/CollectStore.h"
#include "app/collect/Server.h"

namespace collect_tests {

// "sqlite" or "postgres": the suites run once on each.
class OnEachDatabase : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override;
    // The --db argument of this test's database.
    std::string Db() const { return db_; }
    std::unique_ptr<collect::CollectStore> Open() const { return collect::OpenStore(db_); }

    std::string dir_;

private:
    std::string db_;
};

std::string DatabaseName(const ::testing::TestParamInfo<std::string>& info);

// A batch body: its envelope line, then `events` progression events (or the given lines).
std::string Envelope(const std::string& batch, const std::string& install = "install-1",
                     const std::string& session = "session-1");
std::string BatchBody(const std::string& batch, int events, const std::string& install = "install-1",
                      const std::string& session = "session-1");
std::string Gzip(const std::string& data);

// The collector's HTTP server in this process, on a free loopback port.
class LocalServer {
public:
    LocalServer(collect::CollectStore& store, collect::ServerOptions options = {});
    ~LocalServer();
    int port() const { return server_.port(); }

private:
    collect::CollectServer server_;
    std::thread thread_;
};

struct Reply {
    int status = 0; // 0: no answer
    std::string body;
    std::string retryAfter;
};

Reply Post(int port, const std::string& path, const std::string& body, const std::string& contentType,
           const std::vector<std::pair<std::string, std::string>>& headers = {});
Reply Get(int port, const std::string& path,
          const std::vector<std::pair<std::string, std::string>>& headers = {});

// The collector program (tetherblade-collect) as a child process; the constructor waits for its
// "listening" line.
class CollectorProcess {
public:
    explicit CollectorProcess(const std::vector<std::string>& args);
    ~CollectorProcess(); // SIGKILL if still running
    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    void Kill(int signal);
    int Wait(); // the exit code

private:
    pid_t pid_ = -1;
    int port_ = -1;
};

// Runs a program to its end: exit code and what it wrote to stderr.
struct ProgramRun {
    int code = -1;
    std::string err;
};
ProgramRun RunProgram(const std::vector<std::string>& argv, int timeoutSeconds = 20);

} // namespace collect_tests
