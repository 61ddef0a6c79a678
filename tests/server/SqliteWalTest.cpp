// The SQLite WAL under a stream of writes that never lets up: the checkpointer starts it over
// again and again, a hard limit bounds it however far the checkpointer falls behind, and no
// row is lost. Nothing here depends on how fast the machine runs: the test waits for counts.
#include "TestDatabase.h"

#include "GroupCommitter.h"
#include "SqliteStore.h"
#include "SqliteWal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

namespace servertest {
namespace {

using namespace zentara::server;

// Writes in flight, so the feeding loop can keep the committer's queue from ever running dry.
class InFlight {
public:
    GroupCommitter::Done Track() {
        std::lock_guard lock(mutex_);
        ++inFlight_;
        return [this](bool ok) {
            std::lock_guard lock(mutex_);
            --inFlight_;
            if (!ok) ++failed_;
            changed_.notify_all();
        };
    }
    void WaitBelow(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return inFlight_ < count; });
    }
    int Failed() {
        std::lock_guard lock(mutex_);
        return failed_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int inFlight_ = 0;
    int failed_ = 0;
};

TEST(SqliteWal, StartsOverAgainAndAgainWhileWritesNeverPauseAndKeepsEveryRow) {
    std::string skip;
    auto db = TestDatabase::Create(Backend::Sqlite, &skip);
    std::string path = db->Url().substr(std::string("sqlite:").size());
    const WalLimits limits{50, 400, 3000};
    constexpr int kPlayers = 2000, kRestartsWanted = 5, kMostWrites = 300000;
    std::map<std::string, int> lastWrite;  // player -> number of the last write to it
    InFlight inFlight;
    uint64_t restarts = 0;
    int writes = 0;
    {
        SqliteStore store(path, limits);
        std::vector<std::unique_ptr<StoreSession>> writers;
        writers.push_back(store.OpenSession());
        GroupCommitter committer(std::move(writers), 4);  // small groups: many commits
        // At least 200 writes queued at every moment, until the WAL has started over often
        // enough: on a slow machine that takes longer, it never fails.
        while (store.WalRestarts() < kRestartsWanted && writes < kMostWrites) {
            for (int i = 0; i < 100; ++i, ++writes) {
                // Players scattered over the table, most of them seen before: each commit touches pages of its own.
                std::string id = "W" + std::to_string((writes * 7919) % kPlayers);
                lastWrite[id] = writes;
                committer.Submit(PlayerUpdate{id, "Writer " + std::to_string(writes), writes % 100, writes},
                                 inFlight.Track());
            }
            inFlight.WaitBelow(200);
        }
        restarts = store.WalRestarts();
    }
    ASSERT_GE(restarts, uint64_t{kRestartsWanted}) << "the WAL never started over in " << writes << " writes";
    EXPECT_EQ(inFlight.Failed(), 0);

    // The WAL file keeps the length of its longest run: never past the hard limit and the frames
    // of one group (small rows, a few pages each, a split now and then).
    const uintmax_t frameBytes = 1024 + 24, walHeader = 32, oneGroup = 200;
    EXPECT_LE(std::filesystem::file_size(path + "-wal"), walHeader + (limits.writerCheckpointFrames + oneGroup) * frameBytes);

    EXPECT_EQ(db->Scalar("SELECT count(*) FROM players"), std::to_string(lastWrite.size()));
    int wrong = 0;
    for (const Row& row : db->Query("SELECT playerid, username FROM players"))
        wrong += row[1] != "Writer " + std::to_string(lastWrite[row[0]]);
    EXPECT_EQ(wrong, 0) << "players whose last write is not what they hold";
    EXPECT_EQ(db->Scalar("PRAGMA integrity_check"), "ok");
}

// Counts the steps FileSync takes to write back what it has queued.
int StepsToWriteBack(sqlite::FileSync& file) {
    int steps = 0;
    while (file.WriteBackPending()) {
        file.WriteBackStep();
        ++steps;
    }
    return steps;
}

void Append(const std::filesystem::path& path, size_t bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << std::string(bytes, 'x');
}

TEST(FileSync, TricklesOutOnlyWhatTheFileGrewBySinceLastTime) {
    auto folder = std::filesystem::temp_directory_path() / ("zs-filesync-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto path = folder / "db";
    sqlite::FileSync file(path.string());
    file.QueueGrowth();
    EXPECT_FALSE(file.WriteBackPending()) << "no file yet: nothing to write";

    Append(path, 1 << 20);
    file.QueueGrowth();
    EXPECT_GT(StepsToWriteBack(file), 1) << "a megabyte goes out in several steps";
    file.QueueGrowth();
    EXPECT_FALSE(file.WriteBackPending()) << "nothing grew since";

    Append(path, 1);
    file.QueueGrowth();
    EXPECT_EQ(StepsToWriteBack(file), 1) << "only the byte added";

    Append(path, 4096);
    file.QueueGrowth();
    ASSERT_TRUE(file.SyncInSteps());
    EXPECT_FALSE(file.WriteBackPending()) << "a whole sync leaves no growth to trickle";
    file.QueueGrowth();
    EXPECT_FALSE(file.WriteBackPending());
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace servertest
