#include "platform/storage/PlayerPrefs.h"

#include <sqlite3.h>

#include <cstdlib>

#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
#include "platform/storage/DataDirectory.h"
#include "platform/time/Clock.h"
#ifdef __EMSCRIPTEN__
#include "platform/storage/web/DataSync.h"
#endif

namespace platform {
namespace {

// SQLite's memory statistics put every allocation behind one process-wide mutex. The game
// reads none of them, and they can only be switched off before SQLite starts, so this runs
// while the program loads, before any store (or the embedded server's database) is opened.
[[maybe_unused]] const bool kNoMemoryStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;

struct Store {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* erase = nullptr;
    // The statements of a write that keeps the history, prepared once: a commit of the
    // progress record runs them all.
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* keep = nullptr;
    sqlite3_stmt* trim = nullptr;
    sqlite3_stmt* stamp = nullptr;
    std::string path;
};

Store& S() {
    static Store store;
    return store;
}

// Resets a cached statement when the scope ends, whatever path leaves it.
struct StatementUse {
    sqlite3_stmt* stmt;
    ~StatementUse() {
        // A lookup that stopped on its row holds its read transaction open until reset. Reset
        // alone keeps the bound values, hence the second call.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// Returns a usable connection or does not return: a default store that cannot be opened ends the
// process. After Close, the next call here opens the default directory, not the one last passed to
// Open.
sqlite3* Db() {
    if (!S().db) PlayerPrefs::OpenDefaultOrExit();
    return S().db;
}

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    // SQLITE_TRANSIENT makes SQLite copy the key, so the binding does not depend on the caller's
    // buffer.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Returns false so that callers can write `succeeded || Report(...)`. It must run before another
// call on the connection replaces the error message.
bool Report(std::string_view what, std::string_view key) {
    Log::Warning("preferences: cannot " + std::string(what) + " " + std::string(key) + ": " + sqlite3_errmsg(S().db));
    return false;
}

// Runs the cached lookup; `read` sees the row when the key exists.
template <class Read>
void Lookup(std::string_view key, Read read) {
    // Must come before S().get is read, since that statement is null until the store is open.
    Db();
    StatementUse use{S().get};
    BindKey(use.stmt, key);
    if (sqlite3_step(use.stmt) == SQLITE_ROW) read(use.stmt);
}

// A write that landed; in the browser it is kept once the data directory is synced after it.
bool Landed(bool ok) {
#ifdef __EMSCRIPTEN__
    if (ok) DataSync::Written();
#endif
    return ok;
}

template <class Bind>
bool Put(std::string_view key, Bind bind) {
    Db();
    StatementUse use{S().put};
    BindKey(use.stmt, key);
    bind(use.stmt);
    return Landed(sqlite3_step(use.stmt) == SQLITE_DONE) || Report("store", key);
}

std::optional<std::string> Fail(const std::string& what) {
    // Built before Close because the message belongs to the connection. SQLite leaves the handle
    // null only when it could not allocate one; other failed opens still return a handle that
    // carries the error and needs closing.
    std::string error = what + ": " + (S().db ? sqlite3_errmsg(S().db) : "out of memory");
    PlayerPrefs::Close();
    return error;
}

}  // namespace

std::optional<std::string> PlayerPrefs::Open(const std::string& dir) {
    Close();
    if (auto error = DataDirectory::Ensure(dir)) return error;
    Store& s = S();
    const std::string path = dir + "/" + FileName;
    const std::string what = "cannot open the preferences store " + path;
    if (sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return Fail(what);
    // Another process (zentara-save) may hold the file for a moment; a write waits that long.
    sqlite3_busy_timeout(s.db, static_cast<int>(Settings::GetInt("storage.busyTimeoutMs", 2000)));
    // WAL with NORMAL sync: a commit survives the process being killed; only a power cut can
    // take back the last commits, and even then the file stays whole.
    // 2 KB pages keep a record of a kilobyte or so on one page, so a write appends one small
    // frame to the journal (the page size only takes effect on a new file).
    const char* setup =
        "PRAGMA page_size=2048; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value);"
        // The history beside the entries (prefs itself keeps the form older games wrote).
        "CREATE TABLE IF NOT EXISTS prefs_history(id INTEGER PRIMARY KEY AUTOINCREMENT, key TEXT NOT NULL,"
        " stored INTEGER NOT NULL, value TEXT NOT NULL);"
        "CREATE INDEX IF NOT EXISTS prefs_history_key ON prefs_history(key, id);"
        "CREATE TABLE IF NOT EXISTS prefs_stored(key TEXT PRIMARY KEY NOT NULL, stored INTEGER NOT NULL);";
    if (sqlite3_exec(s.db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) return Fail(what);
    if (sqlite3_prepare_v3(s.db, "SELECT value FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &s.get,
                           nullptr) != SQLITE_OK ||
        // An update in place touches only the row's page, not the key index.
        sqlite3_prepare_v3(s.db,
                           "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &s.put, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(s.db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &s.erase,
                           nullptr) != SQLITE_OK)
        return Fail(what);
    const std::pair<sqlite3_stmt**, const char*> historyStatements[] = {
        {&s.begin, "BEGIN IMMEDIATE"},
        {&s.commit, "COMMIT"},
        {&s.rollback, "ROLLBACK"},
        // The text being replaced, when it is text and differs from the new one, with the time
        // it was stored (0 for a text stored before the store kept times).
        {&s.keep,
         "INSERT INTO prefs_history(key, stored, value) "
         "SELECT ?1, COALESCE((SELECT stored FROM prefs_stored WHERE key = ?1), 0), value FROM prefs "
         "WHERE key = ?1 AND typeof(value) = 'text' AND value IS NOT ?2"},
        // Everything older than the newest HistoryDepth versions of the key (ids only grow).
        {&s.trim,
         "DELETE FROM prefs_history WHERE key = ?1 AND id <= "
         "(SELECT id FROM prefs_history WHERE key = ?1 ORDER BY id DESC LIMIT 1 OFFSET ?2)"},
        {&s.stamp,
         "INSERT INTO prefs_stored(key, stored) VALUES(?1, ?2) "
         "ON CONFLICT(key) DO UPDATE SET stored = excluded.stored"},
    };
    for (const auto& [stmt, sql] : historyStatements)
        if (sqlite3_prepare_v3(s.db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) return Fail(what);
    s.path = path;
    return std::nullopt;
}

// When no directory can be resolved, the empty path comes back as an error from
// DataDirectory::Ensure.
std::optional<std::string> PlayerPrefs::OpenDefault() { return Open(DataDirectory::Resolve()); }

void PlayerPrefs::OpenDefaultOrExit() {
    if (auto error = OpenDefault()) {
        Log::Error(*error);
        std::exit(1);
    }
}

void PlayerPrefs::Close() {
    Store& s = S();
    for (sqlite3_stmt* stmt : {s.get, s.put, s.erase, s.begin, s.commit, s.rollback, s.keep, s.trim, s.stamp})
        sqlite3_finalize(stmt);
    sqlite3_close(s.db);
    s = Store{};
}

bool PlayerPrefs::IsOpen() { return S().db != nullptr; }

std::string PlayerPrefs::Path() { return S().path; }

bool PlayerPrefs::HasKey(std::string_view key) { return TypeOf(key) != EntryType::None; }

PlayerPrefs::EntryType PlayerPrefs::TypeOf(std::string_view key) {
    EntryType type = EntryType::None;
    Lookup(key, [&](sqlite3_stmt* stmt) {
        switch (sqlite3_column_type(stmt, 0)) {
            case SQLITE_INTEGER: type = EntryType::Int; break;
            case SQLITE_FLOAT: type = EntryType::Float; break;
            // Takes in every remaining storage type, so a row that exists never reports None;
            // HasKey relies on that.
            default: type = EntryType::String; break;
        }
    });
    return type;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return TryGetString(key).value_or(std::string(defaultValue));
}

std::optional<std::string> PlayerPrefs::TryGetString(std::string_view key) {
    std::optional<std::string> value;
    Lookup(key, [&](sqlite3_stmt* stmt) {
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) return;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // The length comes from SQLite rather than a terminator, so text with zero bytes inside
        // comes back whole.
        value.emplace(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    });
    return value;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    int value = defaultValue;
    Lookup(key, [&](sqlite3_stmt* stmt) {
        // Types are not converted: after SetFloat(key, 2.0f), GetInt(key) gives the default, not
        // 2.
        if (sqlite3_column_type(stmt, 0) == SQLITE_INTEGER) value = sqlite3_column_int(stmt, 0);
    });
    return value;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    float value = defaultValue;
    Lookup(key, [&](sqlite3_stmt* stmt) {
        if (sqlite3_column_type(stmt, 0) == SQLITE_FLOAT) value = static_cast<float>(sqlite3_column_double(stmt, 0));
    });
    return value;
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    return Put(key, [&](sqlite3_stmt* stmt) {
        // SQLITE_STATIC skips the copy. That holds because `value` outlives the call and Put
        // clears the binding before it returns.
        sqlite3_bind_text(stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

bool PlayerPrefs::SetInt(std::string_view key, int value) {
    return Put(key, [&](sqlite3_stmt* stmt) { sqlite3_bind_int(stmt, 2, value); });
}

bool PlayerPrefs::SetFloat(std::string_view key, float value) {
    // The float widens to double without loss, so GetFloat's cast back gives the same number.
    return Put(key, [&](sqlite3_stmt* stmt) { sqlite3_bind_double(stmt, 2, value); });
}

namespace {

// A statement prepared for one use, finalized when the scope ends.
struct OneStatement {
    sqlite3_stmt* stmt = nullptr;
    OneStatement(const char* sql) { sqlite3_prepare_v2(Db(), sql, -1, &stmt, nullptr); }
    ~OneStatement() { sqlite3_finalize(stmt); }
    OneStatement(const OneStatement&) = delete;
    OneStatement& operator=(const OneStatement&) = delete;
    bool ok() const { return stmt != nullptr; }
};

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Runs a cached statement that returns no rows, after `bind` has set its parameters.
template <class Bind>
bool Run(sqlite3_stmt* stmt, Bind bind) {
    StatementUse use{stmt};
    bind(stmt);
    return sqlite3_step(stmt) == SQLITE_DONE;
}
bool Run(sqlite3_stmt* stmt) {
    return Run(stmt, [](sqlite3_stmt*) {});
}

// Every step of a history write; the caller holds the transaction.
bool WriteWithHistory(std::string_view key, std::string_view value, bool keepReplaced) {
    const Store& s = S();
    auto bindKeyAndValue = [&](sqlite3_stmt* stmt) {
        BindKey(stmt, key);
        sqlite3_bind_text(stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    };
    if (keepReplaced) {
        if (!Run(s.keep, bindKeyAndValue)) return false;
        // Only a write that added a version can have made the history too long.
        if (sqlite3_changes(s.db) > 0 && !Run(s.trim, [&](sqlite3_stmt* stmt) {
                BindKey(stmt, key);
                sqlite3_bind_int(stmt, 2, PlayerPrefs::HistoryDepth);
            }))
            return false;
    }
    return Run(s.stamp, [&](sqlite3_stmt* stmt) {
               BindKey(stmt, key);
               sqlite3_bind_int64(stmt, 2, Clock::UtcNowTicks());
           }) &&
           Run(s.put, bindKeyAndValue);
}

}  // namespace

bool PlayerPrefs::SetStringKeepingHistory(std::string_view key, std::string_view value, bool keepReplaced) {
    Db();
    if (!Run(S().begin)) return Report("store", key);
    if (WriteWithHistory(key, value, keepReplaced) && Landed(Run(S().commit))) return true;
    Report("store", key);
    Run(S().rollback);
    return false;
}

std::vector<PlayerPrefs::Version> PlayerPrefs::History(std::string_view key) {
    std::vector<Version> versions;
    OneStatement query("SELECT value, stored FROM prefs_history WHERE key = ?1 ORDER BY id DESC");
    if (!query.ok()) return versions;
    BindKey(query.stmt, key);
    while (sqlite3_step(query.stmt) == SQLITE_ROW)
        versions.push_back(Version{ColumnText(query.stmt, 0), sqlite3_column_int64(query.stmt, 1)});
    return versions;
}

std::vector<std::string> PlayerPrefs::HistoryKeys() {
    std::vector<std::string> keys;
    OneStatement query("SELECT DISTINCT key FROM prefs_history ORDER BY key");
    while (query.ok() && sqlite3_step(query.stmt) == SQLITE_ROW) keys.push_back(ColumnText(query.stmt, 0));
    return keys;
}

bool PlayerPrefs::DeleteKey(std::string_view key) {
    Db();
    StatementUse use{S().erase};
    BindKey(use.stmt, key);
    return Landed(sqlite3_step(use.stmt) == SQLITE_DONE) || Report("delete", key);
}

bool PlayerPrefs::DeleteAll() {
    return Landed(sqlite3_exec(Db(), "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK) ||
           Report("delete", "all keys");
}

// A passive checkpoint does not wait for other users of the file; what it cannot move yet stays in
// the journal.
void PlayerPrefs::Save() { sqlite3_wal_checkpoint_v2(Db(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr); }

std::vector<std::string> PlayerPrefs::Keys() {
    std::vector<std::string> keys;
    OneStatement query("SELECT key FROM prefs ORDER BY key");
    while (query.ok() && sqlite3_step(query.stmt) == SQLITE_ROW) keys.push_back(ColumnText(query.stmt, 0));
    return keys;
}

}  // namespace platform
