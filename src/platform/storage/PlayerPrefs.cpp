#include "platform/storage/PlayerPrefs.h"

#include <sqlite3.h>

#include <cstdlib>

#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
#include "platform/storage/DataDirectory.h"
#ifdef __EMSCRIPTEN__
#include "platform/storage/web/DataSync.h"
#endif

namespace platform {
namespace {

struct Store {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* erase = nullptr;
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
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

sqlite3* Db() {
    if (!S().db) PlayerPrefs::OpenDefaultOrExit();
    return S().db;
}

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

bool Report(std::string_view what, std::string_view key) {
    Log::Warning("preferences: cannot " + std::string(what) + " " + std::string(key) + ": " + sqlite3_errmsg(S().db));
    return false;
}

// Runs the cached lookup; `read` sees the row when the key exists.
template <class Read>
void Lookup(std::string_view key, Read read) {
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
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value);";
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
    s.path = path;
    return std::nullopt;
}

std::optional<std::string> PlayerPrefs::OpenDefault() { return Open(DataDirectory::Resolve()); }

void PlayerPrefs::OpenDefaultOrExit() {
    if (auto error = OpenDefault()) {
        Log::Error(*error);
        std::exit(1);
    }
}

void PlayerPrefs::Close() {
    Store& s = S();
    for (sqlite3_stmt* stmt : {s.get, s.put, s.erase}) sqlite3_finalize(stmt);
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
        value.emplace(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    });
    return value;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    int value = defaultValue;
    Lookup(key, [&](sqlite3_stmt* stmt) {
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
        sqlite3_bind_text(stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

bool PlayerPrefs::SetInt(std::string_view key, int value) {
    return Put(key, [&](sqlite3_stmt* stmt) { sqlite3_bind_int(stmt, 2, value); });
}

bool PlayerPrefs::SetFloat(std::string_view key, float value) {
    return Put(key, [&](sqlite3_stmt* stmt) { sqlite3_bind_double(stmt, 2, value); });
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

void PlayerPrefs::Save() { sqlite3_wal_checkpoint_v2(Db(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr); }

std::vector<std::string> PlayerPrefs::Keys() {
    std::vector<std::string> keys;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(Db(), "SELECT key FROM prefs ORDER BY key", -1, &stmt, nullptr) != SQLITE_OK) return keys;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        keys.emplace_back(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    return keys;
}

}  // namespace platform
