#include "SqliteStore.h"

#include <sqlite3.h>

#include <random>
#include <utility>
#include <vector>

namespace zentara::server {
namespace {

// Each step moves the schema up one version; a step is never edited once shipped.
const char* const kMigrations[] = {
    // 1: players, analytics events and analytics players. Times are milliseconds since 1970 UTC.
    R"sql(
    CREATE TABLE players (
        playerid     TEXT PRIMARY KEY,
        username     TEXT NOT NULL,
        profileid    INTEGER NOT NULL,
        score        INTEGER NOT NULL DEFAULT 0,
        matchtime    INTEGER NOT NULL DEFAULT 0,
        charupindex  INTEGER NOT NULL DEFAULT 0,
        pick         INTEGER NOT NULL,  -- random key: opponents are drawn in this order
        first_seen_ms INTEGER NOT NULL,
        last_seen_ms  INTEGER NOT NULL
    );
    CREATE INDEX players_by_pick ON players (pick);
    CREATE TABLE analytics_events (
        id            INTEGER PRIMARY KEY,
        events_table  TEXT NOT NULL,
        players_table TEXT NOT NULL,
        playerid      TEXT NOT NULL,
        username      TEXT NOT NULL,
        event         TEXT NOT NULL,
        logged_ms     INTEGER NOT NULL
    );
    CREATE TABLE analytics_players (
        players_table TEXT NOT NULL,
        playerid      TEXT NOT NULL,
        username      TEXT NOT NULL,
        first_seen_ms INTEGER NOT NULL,
        last_seen_ms  INTEGER NOT NULL,
        event_count   INTEGER NOT NULL,
        PRIMARY KEY (players_table, playerid)
    );
    )sql",
};

constexpr const char* kUpsertPlayer = R"sql(
    INSERT INTO players (playerid, username, profileid, pick, first_seen_ms, last_seen_ms)
    VALUES (?1, ?2, ?3, ?4, ?5, ?5)
    ON CONFLICT (playerid) DO UPDATE SET
        username = excluded.username,
        profileid = excluded.profileid,
        last_seen_ms = max(last_seen_ms, excluded.last_seen_ms))sql";

constexpr const char* kInsertEvent = R"sql(
    INSERT INTO analytics_events (events_table, players_table, playerid, username, event, logged_ms)
    VALUES (?1, ?2, ?3, ?4, ?5, ?6))sql";

constexpr const char* kUpsertAnalyticsPlayer = R"sql(
    INSERT INTO analytics_players (players_table, playerid, username, first_seen_ms, last_seen_ms, event_count)
    VALUES (?1, ?2, ?3, ?4, ?4, 1)
    ON CONFLICT (players_table, playerid) DO UPDATE SET
        username = excluded.username,
        last_seen_ms = max(last_seen_ms, excluded.last_seen_ms),
        event_count = event_count + 1)sql";

constexpr const char* kFindFrom = R"sql(
    SELECT playerid, profileid, username, score, matchtime, charupindex FROM players
    WHERE pick >= ?1 AND last_seen_ms >= ?2 AND playerid <> ?3 ORDER BY pick LIMIT 1)sql";

constexpr const char* kFindBefore = R"sql(
    SELECT playerid, profileid, username, score, matchtime, charupindex FROM players
    WHERE pick < ?1 AND last_seen_ms >= ?2 AND playerid <> ?3 ORDER BY pick LIMIT 1)sql";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

std::string ErrorText(sqlite3* db, const std::string& what) {
    return "sqlite: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

DbHandle OpenDatabase(const std::string& path) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK) throw StoreError(ErrorText(raw, "cannot open " + path));
    sqlite3_extended_result_codes(raw, 1);
    return db;
}

void Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw StoreError("sqlite: " + text);
    }
}

// Durable commits (an acknowledged write survives a power cut); a wait, not an error, when
// another process holds the write lock for a moment.
DbHandle OpenConfigured(const std::string& path) {
    DbHandle db = OpenDatabase(path);
    Exec(db.get(), "PRAGMA journal_mode = WAL");
    Exec(db.get(), "PRAGMA synchronous = FULL");
    sqlite3_busy_timeout(db.get(), 5000);
    return db;
}

int64_t IntQuery(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) throw StoreError(ErrorText(db, sql));
    int64_t value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    return value;
}

void Migrate(sqlite3* db) {
    constexpr int64_t known = std::size(kMigrations);
    Exec(db, "BEGIN IMMEDIATE");
    try {
        Exec(db, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        int64_t version = IntQuery(db, "SELECT coalesce(max(version), 0) FROM schema_version");
        if (version > known)
            throw StoreError("sqlite: the database has schema version " + std::to_string(version) +
                             ", newer than this server knows (" + std::to_string(known) + ")");
        for (int64_t step = version; step < known; ++step) Exec(db, kMigrations[step]);
        if (version < known) {
            Exec(db, "DELETE FROM schema_version");
            Exec(db, ("INSERT INTO schema_version (version) VALUES (" + std::to_string(known) + ")").c_str());
        }
        Exec(db, "COMMIT");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
            throw StoreError(ErrorText(db, "cannot prepare a statement"));
    }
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

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

int64_t RandomPick() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    return static_cast<int64_t>(generator());
}

class SqliteSession : public StoreSession {
public:
    explicit SqliteSession(const std::string& path)
        : db_(OpenConfigured(path)),
          begin_(db_.get(), "BEGIN IMMEDIATE"),
          commit_(db_.get(), "COMMIT"),
          rollback_(db_.get(), "ROLLBACK"),
          upsertPlayer_(db_.get(), kUpsertPlayer),
          insertEvent_(db_.get(), kInsertEvent),
          upsertAnalyticsPlayer_(db_.get(), kUpsertAnalyticsPlayer),
          findFrom_(db_.get(), kFindFrom),
          findBefore_(db_.get(), kFindBefore) {}

    bool ApplyAll(std::span<const Write* const> writes) override {
        if (!begin_.Run()) return false;
        for (const Write* write : writes) {
            if (!std::visit([this](const auto& w) { return Apply(w); }, *write)) {
                rollback_.Run();
                return false;
            }
        }
        if (commit_.Run()) return true;
        rollback_.Run();
        return false;
    }

    std::optional<Opponent> FindRecentPlayer(std::string_view excludedId, int64_t sinceMs,
                                             int64_t pivot) override {
        if (auto found = Find(findFrom_, excludedId, sinceMs, pivot)) return found;
        return Find(findBefore_, excludedId, sinceMs, pivot);
    }

private:
    bool Apply(const PlayerUpdate& p) {
        return upsertPlayer_.Bind(1, p.playerId).Bind(2, p.userName).Bind(3, int64_t{p.profileId})
            .Bind(4, RandomPick()).Bind(5, p.seenMs).Run();
    }

    bool Apply(const AnalyticsEvent& e) {
        return insertEvent_.Bind(1, e.eventsTable).Bind(2, e.playersTable).Bind(3, e.playerId)
                   .Bind(4, e.userName).Bind(5, e.event).Bind(6, e.loggedMs).Run() &&
               upsertAnalyticsPlayer_.Bind(1, e.playersTable).Bind(2, e.playerId).Bind(3, e.userName)
                   .Bind(4, e.loggedMs).Run();
    }

    std::optional<Opponent> Find(Statement& query, std::string_view excludedId, int64_t sinceMs,
                                 int64_t pivot) {
        query.Bind(1, pivot).Bind(2, sinceMs).Bind(3, excludedId);
        sqlite3_stmt* stmt = query.get();
        int rc = sqlite3_step(stmt);
        std::optional<Opponent> found;
        if (rc == SQLITE_ROW) {
            found = Opponent{ColumnText(stmt, 0), sqlite3_column_int(stmt, 1), ColumnText(stmt, 2),
                             sqlite3_column_int(stmt, 3), sqlite3_column_int(stmt, 4),
                             sqlite3_column_int(stmt, 5)};
        }
        std::string error = (rc == SQLITE_ROW || rc == SQLITE_DONE) ? "" : ErrorText(db_.get(), "opponent query");
        query.Reset();
        if (!error.empty()) throw StoreError(error);
        return found;
    }

    DbHandle db_;
    Statement begin_, commit_, rollback_;
    Statement upsertPlayer_, insertEvent_, upsertAnalyticsPlayer_;
    Statement findFrom_, findBefore_;
};

}  // namespace

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {
    if (path_.empty()) throw StoreError("sqlite: no database path given");
    DbHandle db = OpenConfigured(path_);
    Migrate(db.get());
}

std::unique_ptr<StoreSession> SqliteStore::OpenSession() { return std::make_unique<SqliteSession>(path_); }

}  // namespace zentara::server
