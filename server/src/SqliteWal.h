// Keeping SQLite's WAL durable and short while writes never stop: a descriptor of its own to sync
// it from another thread, and a checkpointer thread that copies it into the database file.
#pragma once

#include "SqliteDb.h"
#include "SqliteFileGuard.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zentara::server {

namespace sqlite {

/// A database file or its WAL opened on a descriptor of its own, so that it can be synced while
/// connections go on writing it. Used by one thread.
class FileSync {
public:
    explicit FileSync(std::string path) : path_(std::move(path)) {}
    ~FileSync();
    FileSync(const FileSync&) = delete;
    FileSync& operator=(const FileSync&) = delete;

    /// Everything written to the file before the call is on disk when it returns true.
    bool Sync();

    /// The same, but the file is written back one small range at a time first, so that syncs of
    /// other files (the WAL, which requests wait for) never queue behind all of it at once.
    bool SyncInSteps();

    /// Marks the part of the file that grew since the last call (or since SyncInSteps) to be
    /// written back, a step at a time, by WriteBackStep. Only starts the write-back early: it
    /// makes nothing durable.
    void QueueGrowth();
    /// Writes back the next step of what QueueGrowth marked and waits for it. False when there
    /// is nothing left to write.
    bool WriteBackStep();
    bool WriteBackPending() const { return writeBackFrom_ < writeBackTo_; }

private:
    bool Open();

    std::string path_;
    int fd_ = -1;
    off_t writtenUpTo_ = 0;  // the file's size when its growth was last marked or written back
    off_t writeBackFrom_ = 0, writeBackTo_ = 0;
};

/// Copies committed pages from the WAL into the database file on its own connection and thread,
/// concurrently with the writer. Only a checkpoint that copies everything while no write is in
/// progress lets the next write start the WAL over from its beginning; so once the WAL is long,
/// after the concurrent passes, it holds the writer back (the gate) for a last short pass.
/// SQLite syncs the database file only in a pass that reaches the end of the WAL, which under
/// steady writes is that last one. The concurrent passes leave their pages in the page cache (a
/// page written many times between restarts goes to disk once); before the last passes the
/// checkpointer writes them back itself, gently (FileSync::SyncInSteps), so the pages held back
/// for are few. Between passes the pages they appended at the end of the file (new rows of tables
/// that only grow) trickle to disk: they seldom change again, and what is left to write back
/// before the WAL starts over is then mostly the pages that do.
/// Should the checkpointer fall far behind all the same (a starved thread, a slow disk), the
/// writer catches up itself at a hard limit, so the WAL never grows without bound.
class WalCheckpointer {
public:
    /// Copies nothing into a file `guard` no longer finds intact.
    WalCheckpointer(const std::string& path, int restartFrames, std::shared_ptr<FileGuard> guard);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    /// Asks for a pass soon. Thread-safe, does not wait.
    void Nudge();
    /// Keeps the checkpointer's thread on `cpus`.
    void RunOn(const std::vector<int>& cpus);

    /// Held by a writer for each transaction.
    std::mutex& WriterGate() { return writerGate_; }

    /// For a writer holding the gate, between transactions, whose WAL reached the hard limit:
    /// waits for a pass under way, then copies the whole WAL on the writer's connection, so
    /// that its next transaction starts the WAL over.
    void CatchUpFrom(sqlite3* writer);
    /// For a writer holding the gate on a full disk: copies the whole WAL into the database file
    /// and cuts the WAL to nothing, so that its space is free again.
    void EmptyWalFrom(sqlite3* writer);

    /// Told by the writer each time its WAL started over.
    void CountRestart() { restarts_.fetch_add(1, std::memory_order_relaxed); }
    /// How often the WAL started over, and how often the writer had to catch up itself.
    uint64_t Restarts() const { return restarts_.load(std::memory_order_relaxed); }
    uint64_t WriterCatchUps() const { return writerCatchUps_.load(std::memory_order_relaxed); }

private:
    void Run();
    void Checkpoint();
    bool Pass(int& walFrames, int& copied);

    std::shared_ptr<FileGuard> guard_;
    DbHandle db_;
    FileSync dbFile_;
    const int restartFrames_;
    std::mutex writerGate_;
    std::mutex passing_;  // held for each checkpoint pass, so that they never overlap
    std::atomic<uint64_t> restarts_{0};
    std::atomic<uint64_t> writerCatchUps_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool nudged_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace sqlite
}  // namespace zentara::server
