// SQLite backend: one database file in WAL mode, a connection per session, prepared statements,
// and WAL checkpoints on a thread of their own.
#pragma once

#include "Store.h"

#include <memory>
#include <string>

namespace zentara::server {

class WalCheckpointer;

class SqliteStore : public Store {
public:
    /// Opens (creating if needed) the database at `path` and brings its schema up to date.
    explicit SqliteStore(std::string path);
    ~SqliteStore() override;

    std::unique_ptr<StoreSession> OpenSession() override;
    unsigned WriterCount() const override { return 1; }
    std::string Describe() const override { return "sqlite:" + path_; }

private:
    std::string path_;
    std::shared_ptr<WalCheckpointer> checkpointer_;
};

}  // namespace zentara::server
