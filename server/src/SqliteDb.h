// Small helpers over the SQLite C API shared by the SQLite store's parts: connections opened
// with our settings, statements prepared once and run many times.
#pragma once

#include "Store.h"

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zentara::server::sqlite {

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

/// "sqlite: <what>: <SQLite's message>".
std::string ErrorText(sqlite3* db, const std::string& what);

/// Opens (creating if needed) the database at `path` in WAL mode, without automatic checkpoints.
/// `synchronous`: "FULL" syncs at every commit; "NORMAL" leaves that to the caller (commits stay
/// whole whatever happens, only the latest ones may be lost by a power cut until synced).
/// Throws StoreError.
DbHandle OpenConfigured(const std::string& path, const char* synchronous = "FULL");

/// Runs SQL without rows. Throws StoreError.
void Exec(sqlite3* db, const char* sql);

/// The first column of the first row of `sql`, or 0. Throws StoreError.
int64_t IntQuery(sqlite3* db, const char* sql);

/// A statement prepared once per connection; texts are bound without copying.
class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::string_view text) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        return *this;
    }
    Statement& Bind(int index, int64_t value) {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    /// Runs a statement without rows; true when it succeeded.
    bool Run() {
        int rc = sqlite3_step(stmt_);
        Reset();
        return rc == SQLITE_DONE;
    }
    sqlite3_stmt* get() { return stmt_; }
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

/// A text column with its exact bytes.
std::string ColumnText(sqlite3_stmt* stmt, int column);

}  // namespace zentara::server::sqlite
