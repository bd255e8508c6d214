// The collect command line: bad usage exits 2, a database or an address that cannot be used exits 1,
// each with its reason; SIGTERM stops a running collector with 0; `tetherblade collect` runs it.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/collect/CollectFixture.h"

namespace {

using namespace collect_tests;

TEST(CollectCli, BadArgumentsAndUnusableResourcesExitWithTheirCodes) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("tb-collect-cli-" + std::to_string(getpid()))).string();
    // The process id in the name keeps test programs running at the same time out of each other's
    // directory.
    std::filesystem::create_directories(dir);
    // The file exists and can be read but lacks SQLite's header, which sets this case apart from
    // the path whose directory is missing.
    std::ofstream(dir + "/not-a-db") << std::string(4096, 'x');
    // Valid JSON that is still refused as a funnel, unlike none.json, which is never created.
    std::ofstream(dir + "/funnel.json") << R"({"games":1})";
    // A port that is taken.
    const int taken = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so sin_port is 0 and the system picks a free port; getsockname below reads back
    // which one.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Nothing ever accepts on this socket. That serves two cases: the collector cannot listen on
    // the port, and the PostgreSQL client gets a connection but no reply, so its connect_timeout
    // ends the wait.
    ASSERT_EQ(listen(taken, 1), 0);
    socklen_t length = sizeof addr;
    getsockname(taken, reinterpret_cast<sockaddr*>(&addr), &length);
    const std::string takenPort = std::to_string(ntohs(addr.sin_port));
    const std::string db = dir + "/c.db";
    struct Case {
        std::vector<std::string> args;
        int code;
        // A piece of the expected message; it may stand anywhere in stderr.
        const char* says;
    };
    const Case cases[] = {
        {{"--db", db}, 2, "--listen is required"},
        {{"--listen", "127.0.0.1:0"}, 2, "--db is required"},
        {{"--listen", "127.0.0.1", "--db", db}, 2, "HOST:PORT"},
        {{"--listen", "127.0.0.1:99999", "--db", db}, 2, "HOST:PORT"},
        {{"--listen", "127.0.0.1:0", "--db", db, "--rate", "fast"}, 2, "positive number"},
        {{"--listen", "127.0.0.1:0", "--db", db, "--token"}, 2, "needs a value"},
        {{"--listen", "127.0.0.1:0", "--db", db, "--verbose"}, 2, "unknown argument"},
        {{"--listen", "127.0.0.1:0", "--db", db, "--bot-funnel", dir + "/none.json"}, 2, "cannot read"},
        {{"--listen", "127.0.0.1:0", "--db", db, "--bot-funnel", dir + "/funnel.json"}, 2, "balance funnel"},
        {{"--listen", "127.0.0.1:0", "--db", dir + "/no/such/dir/c.db"}, 1, "cannot open the database"},
        {{"--listen", "127.0.0.1:0", "--db", dir + "/not-a-db"}, 1, "not a database"},
        {{"--listen", "127.0.0.1:" + takenPort, "--db", db}, 1, "cannot listen on"},
        {{"--listen", "127.0.0.1:0", "--db",
          "postgresql://nobody@127.0.0.1:" + takenPort + "/x?connect_timeout=2"},
         1,
         "cannot connect to the PostgreSQL database"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {TB_COLLECTOR};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // A collector that wrongly starts and keeps running is killed at RunProgram's time limit
        // and yields 137 (128 + SIGKILL), so it fails the comparison instead of hanging the test.
        const ProgramRun run = RunProgram(argv);
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    // Held open until after the loop, because the last two cases need the port to be taken.
    close(taken);
    std::filesystem::remove_all(dir);
}

TEST(CollectCli, TheGamesProgramRunsTheCollectorAndSigtermStopsIt) {
    const ProgramRun usage = RunProgram({TB_BINARY, "collect", "--listen", "x"});
    EXPECT_EQ(usage.code, 2);
    EXPECT_NE(usage.err.find("tetherblade collect: --db is required"), std::string::npos) << usage.err;

    const std::string db =
        (std::filesystem::temp_directory_path() / ("tb-collect-stop-" + std::to_string(getpid()))).string();
    CollectorProcess collector({"--listen", "127.0.0.1:0", "--db", db});
    // The port is -1 if no "listening" line was read; there would be nothing to ask then.
    ASSERT_GT(collector.port(), 0);
    EXPECT_EQ(Get(collector.port(), "/health").status, 200);
    collector.Kill(SIGTERM);
    // Wait gives 128 plus the signal number for a process killed by a signal, so an unhandled
    // SIGTERM would show as 143. Zero means the collector caught it and exited by itself.
    EXPECT_EQ(collector.Wait(), 0);
    // SQLite in WAL mode keeps two side files next to the database; removing one that does not
    // exist is not an error.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(db + suffix);
}

} // namespace
