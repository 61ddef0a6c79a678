// The SQLite WAL under a steady stream of writes: checkpoints keep it bounded and lose nothing.
#include "TestDatabase.h"

#include "GroupCommitter.h"
#include "SqliteStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace servertest {
namespace {

using namespace zentara::server;

TEST(SqliteWal, StaysBoundedWhileWritesNeverPauseAndKeepsEveryRow) {
    std::string skip;
    auto db = TestDatabase::Create(Backend::Sqlite, &skip);
    std::string path = db->Url().substr(std::string("sqlite:").size());
    const WalLimits limits{50, 400, 100000};
    constexpr int kWrites = 6000;
    std::atomic<int> done{0}, failed{0};
    uintmax_t largestWal = 0;
    {
        SqliteStore store(path, limits);
        std::vector<std::unique_ptr<StoreSession>> writers;
        writers.push_back(store.OpenSession());
        GroupCommitter committer(std::move(writers));
        for (int i = 0; i < kWrites; ++i) {
            // Keep a few writes queued at all times, as under load.
            while (i - done.load() > 400) std::this_thread::yield();
            committer.Submit(PlayerUpdate{"W" + std::to_string(i), "Writer", i % 100, i},
                             [&](bool ok) {
                                 if (!ok) ++failed;
                                 ++done;
                             });
            if (i % 100 == 0) {
                std::error_code ignored;
                largestWal = std::max(largestWal, std::filesystem::file_size(path + "-wal", ignored));
            }
        }
        while (done.load() < kWrites) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(failed.load(), 0);
    // Thousands of frames were written; without the WAL starting over it would hold them all.
    const uintmax_t frameBytes = 1024 + 24;
    EXPECT_LT(largestWal, 4 * limits.restartFrames * frameBytes) << "largest WAL seen: " << largestWal;
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM players"), std::to_string(kWrites));
    EXPECT_EQ(db->Scalar("PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace servertest
