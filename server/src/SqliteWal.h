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

/// The WAL file opened on its own descriptor, so that it can be synced while the connection goes
/// on writing the next transaction. Used by one thread.
class WalSync {
public:
    explicit WalSync(std::string walPath) : path_(std::move(walPath)) {}
    ~WalSync();
    WalSync(const WalSync&) = delete;
    WalSync& operator=(const WalSync&) = delete;

    /// Everything written to the WAL before the call is on disk when it returns true.
    bool Sync();

private:
    std::string path_;
    int fd_ = -1;
};

/// Copies committed pages from the WAL into the database file on its own connection and thread,
/// concurrently with the writer. Only a checkpoint that copies everything while no write is in
/// progress lets the next write start the WAL over from its beginning; so once the WAL is long,
/// after the concurrent passes, it holds the writer back (the gate) for a last short pass.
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

    DbHandle db_;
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
