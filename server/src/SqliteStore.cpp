#include "SqliteStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>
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
    ) WITHOUT ROWID;  -- clustered by id: an update rewrites one page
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
    ) WITHOUT ROWID;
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

// Before the last pass of a checkpoint, passes repeat while each still found this many frames to
// copy and clearly fewer than the one before (fewer frames arrive during a shorter pass); not
// when writes come faster than passes copy them.
constexpr int kCatchUpFrames = 64;
constexpr int kMaxPasses = 4;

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
// `synchronous`: FULL syncs at every commit; NORMAL leaves that to the session's Flush() (and
// still syncs around checkpoints, so the file stays whole whatever happens).
DbHandle OpenConfigured(const std::string& path, const char* synchronous = "FULL") {
    DbHandle db = OpenDatabase(path);
    // Only takes effect on a new file. Every page a commit touches goes to the WAL whole, and the
    // writes are small rows at random places: small pages mean fewer bytes to sync per write.
    Exec(db.get(), "PRAGMA page_size = 1024");
    Exec(db.get(), "PRAGMA journal_mode = WAL");
    Exec(db.get(), (std::string("PRAGMA synchronous = ") + synchronous).c_str());
    // The WAL stays in place when connections close, so a flush always finds the file it synced.
    int persist = 1;
    sqlite3_file_control(db.get(), "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    // Checkpoints are the checkpointer's job, so a commit never waits for one.
    Exec(db.get(), "PRAGMA wal_autocheckpoint = 0");
    Exec(db.get(), "PRAGMA journal_size_limit = 134217728");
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

}  // namespace

// Copies committed pages from the WAL into the database file on its own connection and thread,
// concurrently with the writer. Only a checkpoint that copies everything while no write is in
// progress lets the next write start the WAL over from its beginning; so once the WAL is long,
// after the concurrent passes, it holds the writer back (the gate) for a last short pass.
class WalCheckpointer {
public:
    WalCheckpointer(const std::string& path, int restartFrames) : db_(OpenConfigured(path)), restartFrames_(restartFrames) {
        thread_ = std::thread([this] { Run(); });
    }
    ~WalCheckpointer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    void Nudge() {
        {
            std::lock_guard lock(mutex_);
            nudged_ = true;
        }
        wake_.notify_one();
    }

    /// Held by a writer for each transaction.
    std::mutex& WriterGate() { return writerGate_; }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_ || nudged_; });
            nudged_ = false;
            lock.unlock();
            Checkpoint();
            lock.lock();
        }
    }

    void Checkpoint() {
        int copiedBefore = 0, copiedLastPass = 0;
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            int walFrames = 0, copied = 0;  // copied: frames of this WAL in the database so far
            if (sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &walFrames, &copied) != SQLITE_OK)
                return;
            if (walFrames < restartFrames_) return;
            int copiedNow = copied >= copiedBefore ? copied - copiedBefore : copied;  // the WAL may have started over
            if (pass > 0 && (copiedNow < kCatchUpFrames || copiedNow > copiedLastPass * 3 / 4)) break;
            copiedBefore = copied;
            copiedLastPass = copiedNow;
        }
        std::lock_guard gate(writerGate_);
        sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }

    DbHandle db_;
    const int restartFrames_;
    std::mutex writerGate_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool nudged_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

namespace {

int OnWalCommit(void* walPages, sqlite3*, const char*, int pages) {
    *static_cast<int*>(walPages) = pages;
    return SQLITE_OK;
}

// The WAL of a database opened on its own descriptor, so that it can be synced while the
// connection goes on writing the next transaction.
class WalSync {
public:
    explicit WalSync(std::string walPath) : path_(std::move(walPath)) {}
    ~WalSync() {
        if (fd_ >= 0) close(fd_);
    }
    WalSync(const WalSync&) = delete;
    WalSync& operator=(const WalSync&) = delete;

    /// Everything written to the WAL before the call is on disk when it returns true.
    bool Sync() {
        struct stat onDisk {};
        if (stat(path_.c_str(), &onDisk) != 0) return false;
        if (fd_ < 0 || !IsOpenFile(onDisk)) {
            if (fd_ >= 0) close(fd_);
            fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd_ < 0 || !SyncFolder()) return false;  // a new file needs its folder entry on disk too
        }
        return fdatasync(fd_) == 0;
    }

private:
    bool IsOpenFile(const struct stat& onDisk) const {
        struct stat open {};
        return fstat(fd_, &open) == 0 && open.st_ino == onDisk.st_ino && open.st_dev == onDisk.st_dev;
    }
    bool SyncFolder() const {
        std::string folder = std::filesystem::path(path_).parent_path().string();
        int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) return false;
        bool ok = fsync(dir) == 0;
        close(dir);
        return ok;
    }

    std::string path_;
    int fd_ = -1;
};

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
    SqliteSession(const std::string& path, const WalLimits& limits, std::shared_ptr<WalCheckpointer> checkpointer)
        : limits_(limits),
          checkpointer_(std::move(checkpointer)),
          wal_(path + "-wal"),
          db_(OpenConfigured(path, "NORMAL")),
          begin_(db_.get(), "BEGIN IMMEDIATE"),
          commit_(db_.get(), "COMMIT"),
          rollback_(db_.get(), "ROLLBACK"),
          upsertPlayer_(db_.get(), kUpsertPlayer),
          insertEvent_(db_.get(), kInsertEvent),
          upsertAnalyticsPlayer_(db_.get(), kUpsertAnalyticsPlayer),
          findFrom_(db_.get(), kFindFrom),
          findBefore_(db_.get(), kFindBefore) {
        sqlite3_wal_hook(db_.get(), &OnWalCommit, &walPages_);
    }

    bool ApplyAll(std::span<const Write* const> writes) override {
        std::lock_guard gate(checkpointer_->WriterGate());
        if (!begin_.Run()) return Failed();
        for (const Write* write : writes) {
            if (!std::visit([this](const auto& w) { return Apply(w); }, *write)) {
                Failed();
                rollback_.Run();
                return false;
            }
        }
        if (!commit_.Run()) {
            Failed();
            rollback_.Run();
            return false;
        }
        KeepWalShort();
        return true;
    }

    std::string LastError() const override { return lastError_; }

    // Commits return before the disk has them; the group committer flushes, on its own thread,
    // before any request is told its write is stored.
    bool NeedsFlush() const override { return true; }
    bool Flush() override { return wal_.Sync(); }  // on the flusher thread: leaves lastError_ alone

    std::optional<Opponent> FindRecentPlayer(std::string_view excludedId, int64_t sinceMs,
                                             int64_t pivot) override {
        if (auto found = Find(findFrom_, excludedId, sinceMs, pivot)) return found;
        return Find(findBefore_, excludedId, sinceMs, pivot);
    }

private:
    bool Failed() {
        lastError_ = ErrorText(db_.get(), "write");
        return false;
    }

    void KeepWalShort() {
        if (walPages_ < pagesAtNudge_) pagesAtNudge_ = 0;  // the WAL started over
        if (walPages_ >= limits_.writerCheckpointFrames) {
            sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        } else if (walPages_ - pagesAtNudge_ >= limits_.passFrames) {
            checkpointer_->Nudge();
            pagesAtNudge_ = walPages_;
        }
    }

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

    WalLimits limits_;
    std::shared_ptr<WalCheckpointer> checkpointer_;
    int walPages_ = 0;  // after this session's last commit
    int pagesAtNudge_ = 0;
    std::string lastError_;
    WalSync wal_;
    DbHandle db_;
    Statement begin_, commit_, rollback_;
    Statement upsertPlayer_, insertEvent_, upsertAnalyticsPlayer_;
    Statement findFrom_, findBefore_;
};

}  // namespace

SqliteStore::SqliteStore(std::string path, WalLimits limits) : path_(std::move(path)), limits_(limits) {
    if (path_.empty()) throw StoreError("sqlite: no database path given");
    DbHandle db = OpenConfigured(path_);
    Migrate(db.get());
    checkpointer_ = std::make_shared<WalCheckpointer>(path_, limits_.restartFrames);
}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<StoreSession> SqliteStore::OpenSession() {
    return std::make_unique<SqliteSession>(path_, limits_, checkpointer_);
}

}  // namespace zentara::server
