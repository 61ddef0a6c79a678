#include "SqliteDb.h"

namespace zentara::server::sqlite {

std::string ErrorText(sqlite3* db, const std::string& what) {
    return "sqlite: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

void Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw StoreError("sqlite: " + text);
    }
}

namespace {

// SQLite's memory statistics put every allocation of every connection behind one process-wide
// mutex; with a connection per HTTP thread and the writer that is the busiest lock there is. It
// can only be switched off before SQLite starts; the game, whose embedded server opens its
// database after the preferences store, has them off from the moment it loads.
void SkipMemoryStatistics() {
    static const bool once = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)once;
}

}  // namespace

DbHandle OpenConfigured(const std::string& path, const char* synchronous) {
    SkipMemoryStatistics();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK) throw StoreError(ErrorText(raw, "cannot open " + path));
    sqlite3_extended_result_codes(raw, 1);
    // Only takes effect on a new file. Every page a commit touches goes to the WAL whole, and the
    // writes are small rows at random places: small pages mean fewer bytes to sync per write.
    Exec(raw, "PRAGMA page_size = 1024");
    Exec(raw, "PRAGMA journal_mode = WAL");
    Exec(raw, (std::string("PRAGMA synchronous = ") + synchronous).c_str());
    // The WAL stays in place when connections close, so a sync always finds the file it syncs.
    int persist = 1;
    sqlite3_file_control(raw, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    // Checkpoints are the checkpointer's job, so a commit never waits for one.
    Exec(raw, "PRAGMA wal_autocheckpoint = 0");
    Exec(raw, "PRAGMA journal_size_limit = 134217728");
    // Another process holding the write lock for a moment means a wait, not an error.
    sqlite3_busy_timeout(raw, 5000);
    return db;
}

int64_t IntQuery(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) throw StoreError(ErrorText(db, sql));
    int64_t value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    return value;
}

Statement::Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
        throw StoreError(ErrorText(db, "cannot prepare a statement"));
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

}  // namespace zentara::server::sqlite
