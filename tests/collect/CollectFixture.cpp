/*
 * Gives the collector tests their databases, request bodies and servers. A parameterized test gets
 * a fresh SQLite path or an emptied PostgreSQL database, builds newline-separated JSON batches and
 * sends them over loopback HTTP. The server is either a thread in this process or a forked
 * collector, and both constructors wait for it to come up, so requests can follow at once. Child
 * processes are watched through a pipe with a deadline, then reaped, and their end is turned into
 * one exit code.
 */
#include "tests/collect/CollectFixture.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include <httplib.h>

namespace collect_tests {

namespace {

std::string TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tb-collect-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards `pattern` holds the name of the directory
    // it made.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// ASSERT_EQ returns from the function it stands in, which therefore has to be void; the failure is
// recorded but SetUp itself goes on.
void EmptyPostgres(const std::string& url) {
    PGconn* db = PQconnectdb(url.c_str());
    ASSERT_EQ(PQstatus(db), CONNECTION_OK) << PQerrorMessage(db);
    // Silences the notice PostgreSQL sends for each table that IF EXISTS does not find.
    PQclear(PQexec(db, "SET client_min_messages TO warning"));
    PGresult* r = PQexec(db, "DROP TABLE IF EXISTS batches, events, crashes");
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(db);
    PQclear(r);
    PQfinish(db);
}

} // namespace

void OnEachDatabase::SetUp() {
    dir_ = TempDir();
    if (GetParam() == "sqlite") {
        db_ = dir_ + "/collect.db";
        return;
    }
    const char* url = std::getenv("TB_COLLECT_PG_URL");
    // Skipping returns from SetUp and leaves out the test body; TearDown still runs and removes
    // the directory made above.
    if (!url || !*url) GTEST_SKIP() << "no PostgreSQL server: tests/collect/with_postgres.sh starts one";
    db_ = url;
    EmptyPostgres(db_);
}

void OnEachDatabase::TearDown() {
    std::error_code ec;
    // With an error code remove_all does not throw, so a failed cleanup cannot fail the test.
    // PostgreSQL tables stay until the next SetUp drops them.
    std::filesystem::remove_all(dir_, ec);
}

std::string DatabaseName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param == "sqlite" ? "Sqlite" : "Postgres";
}

// The values are pasted in unescaped, so they must not contain quotes or backslashes. The closing
// newline lets event lines follow directly.
std::string Envelope(const std::string& batch, const std::string& install, const std::string& session) {
    return R"({"schema":1,"batch":")" + batch + R"(","install":")" + install + R"(","session":")" + session +
           R"(","build":"1.0.0-test","platform":"headless","locale":"en","sent":12.5,"dropped":0})" + "\n";
}

// The second argument cycles from 1 to 15 (event 14 gives "15", event 15 gives "1" again) and the
// time is the index plus a quarter. Zero events leave the envelope alone.
std::string BatchBody(const std::string& batch, int events, const std::string& install,
                      const std::string& session) {
    std::string body = Envelope(batch, install, session);
    for (int i = 0; i < events; ++i)
        body += R"({"service":"gameanalytics","event":"progression","args":["start",")" +
                std::to_string(i % 15 + 1) + R"("],"t":)" + std::to_string(i) + ".25}\n";
    return body;
}

std::string Gzip(const std::string& data) {
    z_stream z{};
    // 15 is the largest window; adding 16 makes zlib write a gzip header and trailer instead of
    // its own.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + 15, 9, Z_DEFAULT_STRATEGY);
    // Room for the worst case, so the single deflate call with Z_FINISH can complete; the string
    // is cut to the real length afterwards.
    std::string out(deflateBound(&z, data.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

LocalServer::LocalServer(collect::CollectStore& store, collect::ServerOptions options)
    : server_(store, std::move(options)) {
    std::string error;
    // Binding happens before the thread starts, so the port is known to the caller and an error
    // can be thrown with no thread to clean up.
    if (!server_.Bind(error)) throw std::runtime_error(error);
    thread_ = std::thread([this] { server_.Run(); });
    // The server answers once its loop runs.
    for (int i = 0; i < 200 && Get(port(), "/health").status != 200; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

LocalServer::~LocalServer() {
    // Stop has to come before join, which waits for Run to return; the thread must be joined
    // before the members are destroyed.
    server_.Stop();
    thread_.join();
}

namespace {

httplib::Headers ToHeaders(const std::vector<std::pair<std::string, std::string>>& headers) {
    httplib::Headers out;
    for (const auto& [k, v] : headers)
        out.emplace(k, v);
    return out;
}

Reply ToReply(const httplib::Result& r) {
    Reply reply;
    // No HTTP answer at all, such as a refused connection or a timeout, leaves status at 0.
    if (!r) return reply;
    reply.status = r->status;
    reply.body = r->body;
    reply.retryAfter = r->get_header_value("Retry-After");
    return reply;
}

} // namespace

Reply Post(int port, const std::string& path, const std::string& body, const std::string& contentType,
           const std::vector<std::pair<std::string, std::string>>& headers) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(2);
    client.set_read_timeout(10);
    return ToReply(client.Post(path.c_str(), ToHeaders(headers), body, contentType.c_str()));
}

Reply Get(int port, const std::string& path,
          const std::vector<std::pair<std::string, std::string>>& headers) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(2);
    client.set_read_timeout(10);
    return ToReply(client.Get(path.c_str(), ToHeaders(headers)));
}

CollectorProcess::CollectorProcess(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<std::string> words = {TB_COLLECTOR};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        execv(TB_COLLECTOR, argv.data());
        // Reached only if execv fails. _exit skips the exit handlers and stream flushing that the
        // child inherited from the test program.
        _exit(127);
    }
    // With the parent's copy of the write end closed, a child that dies early shows as end of file
    // instead of using up the 20 seconds.
    close(out[1]);
    // The first line names the port: "collect: listening on http://127.0.0.1:PORT (...)".
    std::string text;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    std::smatch m;
    // Takes the digits after the last colon of the address. Without a match port_ stays -1, which
    // is how a failed start shows.
    if (std::regex_search(text, m, std::regex(R"(listening on http://[^ ]*:(\d+))"))) port_ = std::stoi(m[1]);
}

CollectorProcess::~CollectorProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        Wait();
    }
}

void CollectorProcess::Kill(int signal) {
    // After Wait pid_ is -1, and kill(-1, ...) would signal every process this user may signal.
    if (pid_ > 0) kill(pid_, signal);
}

int CollectorProcess::Wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    // Forgetting the pid makes a second Wait return -1 and keeps a later Kill off a process that
    // has been given the same number.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// argv[0] has to be a path, since execv does not search PATH. The run counts as ended when stderr
// closes; one past the limit is killed and reports 137.
ProgramRun RunProgram(const std::vector<std::string>& argv, int timeoutSeconds) {
    int err[2];
    if (pipe(err) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(err[1], STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(err[0]);
        close(err[1]);
        std::vector<std::string> words = argv;
        std::vector<char*> args;
        for (std::string& w : words)
            args.push_back(w.data());
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(err[1]);
    ProgramRun run;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        pollfd p{err[0], POLLIN, 0};
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            break;
        }
        // The short poll comes back at least every 100 ms, so a silent program cannot hold up the
        // deadline check.
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[512];
        const ssize_t n = read(err[0], buffer, sizeof buffer);
        if (n <= 0) break;
        run.err.append(buffer, static_cast<size_t>(n));
    }
    close(err[0]);
    int status = 0;
    // Waiting comes after the pipe is drained: a child blocked on a full pipe would never exit.
    waitpid(pid, &status, 0);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

} // namespace collect_tests
