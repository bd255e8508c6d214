// The log syncer: a flush waits for every sync asked for, one sync may cover several requests, a log
// that is not there is nothing to sync, and the syncer finishes what it was asked for when it goes.
#include "engine/store/sqlite/WalSyncer.h"

#include <fstream>
#include <gtest/gtest.h>

#include "tests/engine/store/TempDirectory.h"

namespace engine {
namespace {

TEST(WalSyncer, SyncsWhatWasAskedForBeforeFlushAndClose) {
    testing::TempDirectory dir;
    const std::string log = dir / "store.db-wal";
    std::ofstream(log) << "frames";
    {
        WalSyncer syncer(log);
        syncer.Flush(); // nothing asked for: returns at once
        EXPECT_EQ(syncer.syncs(), 0);
        syncer.Request();
        syncer.Flush();
        EXPECT_EQ(syncer.syncs(), 1);
        for (int i = 0; i < 10; ++i)
            syncer.Request();
        syncer.Flush();
        EXPECT_GE(syncer.syncs(), 2);
        EXPECT_LE(syncer.syncs(), 11);
        EXPECT_EQ(syncer.TakeFailure(), "");
    }
    WalSyncer missing(dir / "absent-wal");
    missing.Request();
    missing.Flush();
    EXPECT_EQ(missing.syncs(), 0);
    EXPECT_EQ(missing.TakeFailure(), "");
    WalSyncer closing(log);
    closing.Request(); // the destructor still syncs it before the thread ends
}

} // namespace
} // namespace engine
