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
    constexpr int kWrites = 12000, kPlayers = 2000;
    std::atomic<int> done{0}, failed{0};
    uintmax_t largestWal = 0;
    {
        SqliteStore store(path, limits);
        std::vector<std::unique_ptr<StoreSession>> writers;
        writers.push_back(store.OpenSession());
        GroupCommitter committer(std::move(writers), 4);  // small groups: many commits
        // All queued at once: the writer never finds the queue empty until the end.
        for (int i = 0; i < kWrites; ++i) {
            // Players scattered over the table, most of them seen before: each commit touches pages of its own.
            std::string id = "W" + std::to_string((i * 7919) % kPlayers);
            committer.Submit(PlayerUpdate{id, "Writer " + std::to_string(i), i % 100, i}, [&](bool ok) {
                if (!ok) ++failed;
                ++done;
            });
        }
        while (done.load() < kWrites) {
            std::error_code ignored;
            largestWal = std::max(largestWal, std::filesystem::file_size(path + "-wal", ignored));
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    EXPECT_EQ(failed.load(), 0);
    // Thousands of frames were written; without the WAL starting over it would hold them all.
    const uintmax_t frameBytes = 1024 + 24;
    EXPECT_LT(largestWal, 16 * limits.restartFrames * frameBytes) << "largest WAL seen: " << largestWal;
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM players"), std::to_string(kPlayers));
    EXPECT_EQ(db->Scalar("SELECT username FROM players WHERE playerid = 'W" + std::to_string(((kWrites - 1) * 7919) % kPlayers) + "'"),
              "Writer " + std::to_string(kWrites - 1));
    EXPECT_EQ(db->Scalar("PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace servertest
