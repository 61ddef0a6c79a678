// SQLite backend: one database file in WAL mode, a connection per session, prepared statements.
// Commits are synced by the group committer's flusher (Flush) rather than by SQLite itself, and
// WAL checkpoints run on a thread of their own (SqliteWal.h).
#pragma once

#include "Store.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zentara::server {

namespace sqlite {
class FileGuard;
class WalCheckpointer;
}

/// When checkpoints run, in WAL frames (pages).
struct WalLimits {
    // Every restart writes the pages changed since the last one back to the database file, and
    // the WAL syncs that requests wait for are slower meanwhile: under a steady load of writes,
    // few long rounds cost requests less than many short ones (a page that changes often goes
    // to disk once a round). 512 Ki frames of 1 KiB pages: a WAL of about 550 MB, a round of
    // about 6 s at full load; the hard limit leaves the checkpointer seconds of slack.
    int passFrames = 65536;       // a checkpoint pass, concurrent with writes, each time this many are added
    int restartFrames = 524288;   // at this length, a last pass with writes held back lets the WAL start over
    int writerCheckpointFrames = 786432;  // a writer that finds it this long copies it back itself (a hard limit)
};

class SqliteStore : public Store {
public:
    /// Opens (creating if needed) the database at `path` and brings its schema up to date.
    explicit SqliteStore(std::string path, WalLimits limits = {});
    ~SqliteStore() override;

    std::unique_ptr<StoreSession> OpenSession() override;
    unsigned WriterCount() const override { return 1; }
    unsigned ReaderCount(unsigned workers) const override { return workers; }  // a connection per worker
    std::string Describe() const override { return "sqlite:" + path_; }
    std::string MetricsText() const override;
    void RunBackgroundWorkOn(const std::vector<int>& cpus) override;
    /// False once the file at the path is no longer the one opened.
    bool Healthy() const override;

    /// How often the WAL started over so far, and how often the writer had to copy it back itself.
    uint64_t WalRestarts() const;
    uint64_t WriterCatchUps() const;

private:
    std::string path_;
    WalLimits limits_;
    std::shared_ptr<sqlite::FileGuard> guard_;
    std::shared_ptr<sqlite::WalCheckpointer> checkpointer_;
};

}  // namespace zentara::server
