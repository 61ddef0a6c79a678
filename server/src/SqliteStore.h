// SQLite backend: one database file in WAL mode, a connection per session, prepared statements.
#pragma once

#include "Store.h"

#include <string>

namespace zentara::server {

class SqliteStore : public Store {
public:
    /// Opens (creating if needed) the database at `path` and brings its schema up to date.
    explicit SqliteStore(std::string path);

    std::unique_ptr<StoreSession> OpenSession() override;
    unsigned WriterCount() const override { return 1; }
    std::string Describe() const override { return "sqlite:" + path_; }

private:
    std::string path_;
};

}  // namespace zentara::server
