// Keeping SQLite's WAL durable and short while writes never stop: a descriptor of its own to sync
// it from another thread, and a checkpointer thread that copies it into the database file.
#pragma once

#include "SqliteDb.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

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

private:
    bool Open();

    std::string path_;
    int fd_ = -1;
};

/// Copies committed pages from the WAL into the database file on its own connection and thread,
/// concurrently with the writer. Only a checkpoint that copies everything while no write is in
/// progress lets the next write start the WAL over from its beginning; so once the WAL is long,
/// after the concurrent passes, it holds the writer back (the gate) for a last short pass.
/// SQLite syncs the database file only in a pass that reaches the end of the WAL, which under
/// steady writes is that last one: the checkpointer syncs it after each concurrent pass itself,
/// gently (FileSync::SyncInSteps), so the pages held back for are few.
class WalCheckpointer {
public:
    WalCheckpointer(const std::string& path, int restartFrames);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    /// Asks for a pass soon. Thread-safe, does not wait.
    void Nudge();

    /// Held by a writer for each transaction.
    std::mutex& WriterGate() { return writerGate_; }

private:
    void Run();
    void Checkpoint();
    bool Pass(int& walFrames, int& copied);

    DbHandle db_;
    FileSync dbFile_;
    const int restartFrames_;
    std::mutex writerGate_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool nudged_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace sqlite
}  // namespace zentara::server
