#include "SqliteStore.h"

#include "ProblemLog.h"
#include "Random.h"
#include "SqliteDb.h"
#include "SqliteFileGuard.h"
#include "SqliteWal.h"

#include <sys/statvfs.h>

#include <mutex>
#include <utility>
#include <vector>

namespace zentara::server {
namespace {

using namespace sqlite;

// The WAL file: a header, then a frame per page written, each with a header of its own.
constexpr int64_t kWalHeaderBytes = 32;
constexpr int64_t kWalFrameHeaderBytes = 24;
// A writer looks at the hard limit between transactions, so the WAL can outgrow it by the pages
// of one group.
constexpr int64_t kFramesPastTheLimit = 16384;

// On a disk with little room the WAL starts over before it is as long as the space still free,
// so that it never fills the disk and the database file can always take what it holds. The free
// space is looked at each time the WAL has grown this much, and a little is left spare.
constexpr int kSpaceCheckFrames = 64;
constexpr int64_t kSpareBytes = 1 << 20;

bool IsOutOfSpace(int code) { return (code & 0xff) == SQLITE_FULL || code == SQLITE_IOERR_SHMSIZE; }

// Copies the whole WAL into the database file and cuts the WAL to nothing, giving its space back.
bool EmptyWal(sqlite3* db) {
    return sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
}

// The stamp in the header that tells this database file from any other: set once, at random.
uint32_t StampDatabase(sqlite3* db) {
    auto stamp = static_cast<uint32_t>(IntQuery(db, "PRAGMA user_version"));
    if (stamp != 0) return stamp;
    stamp = static_cast<uint32_t>(RandomInt64() & 0x7fffffff) | 1;
    Exec(db, ("PRAGMA user_version = " + std::to_string(stamp)).c_str());
    return stamp;
}

// Before the server says it is listening: a write that must reach the disk, so that a file the
// server cannot write stops it here rather than failing every request. A full disk does not:
// writes go through again once there is space.
void ProbeWrites(sqlite3* db, const std::string& path) {
    try {
        Exec(db, "BEGIN IMMEDIATE");
        StampDatabase(db);
        Exec(db, "UPDATE schema_version SET version = version");
        Exec(db, "COMMIT");
    } catch (const StoreError& error) {
        int code = sqlite3_extended_errcode(db);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!IsOutOfSpace(code)) throw StoreError(std::string(error.what()) + " (a test write to " + path + " failed)");
        LogProblem("sqlite: the disk under " + path + " is full; writes fail until there is space");
        return;
    }
    if (!FileSync(path + "-wal").Sync()) throw StoreError("sqlite: cannot sync " + path + "-wal to disk");
}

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

// For a known player, pick, first_seen_ms and the scores stay as they are. max() keeps an update
// that arrives late from moving last_seen_ms back.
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

// Writes only when the stored time is more than ?3 behind. With ?3 = 1000, a row at 5000 is left
// alone at 6000 and rewritten at 6001, which spares a page write for most repeat visits in quick
// succession.
constexpr const char* kRefreshSeen = R"sql(
    UPDATE players SET last_seen_ms = ?2 WHERE playerid = ?1 AND last_seen_ms < ?2 - ?3)sql";

constexpr const char* kLastSeen = "SELECT last_seen_ms FROM players WHERE playerid = ?1";

// The index on pick holds rows in this order, so a search along it can stop at the first row that
// fits.
constexpr const char* kFindFrom = R"sql(
    SELECT playerid, profileid, username, score, matchtime, charupindex FROM players
    WHERE pick >= ?1 AND last_seen_ms >= ?2 AND playerid <> ?3 ORDER BY pick LIMIT 1)sql";

constexpr const char* kFindBefore = R"sql(
    SELECT playerid, profileid, username, score, matchtime, charupindex FROM players
    WHERE pick < ?1 AND last_seen_ms >= ?2 AND playerid <> ?3 ORDER BY pick LIMIT 1)sql";

// Brings the schema up to date in one transaction, so a failed step leaves the database as it was.
// On a new file the version reads as 0, step 0 runs and 1 is stored; the next start finds 1 and
// runs nothing.
void Migrate(sqlite3* db) {
    constexpr int64_t known = std::size(kMigrations);
    // Takes the write lock before the version is read, so two processes starting together cannot
    // both run the same step.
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
        // Not Exec, which could throw here and hide the error that is being passed on.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// SQLite calls this after each commit that wrote to the WAL, with the number of pages now in it;
// KeepWalShort reads the count right after COMMIT.
int OnWalCommit(void* walPages, sqlite3*, const char*, int pages) {
    *static_cast<int*>(walPages) = pages;
    // Another code would come back as the result of a COMMIT that has already taken place.
    return SQLITE_OK;
}

class SqliteSession : public StoreSession {
public:
    SqliteSession(const std::string& path, const WalLimits& limits, std::shared_ptr<WalCheckpointer> checkpointer,
                  std::shared_ptr<FileGuard> guard)
        : limits_(limits),
          checkpointer_(std::move(checkpointer)),
          guard_(std::move(guard)),
          path_(path),
          walPath_(path + "-wal"),
          db_(OpenConfigured(path, "NORMAL")),
          begin_(db_.get(), "BEGIN IMMEDIATE"),
          commit_(db_.get(), "COMMIT"),
          rollback_(db_.get(), "ROLLBACK"),
          upsertPlayer_(db_.get(), kUpsertPlayer),
          insertEvent_(db_.get(), kInsertEvent),
          upsertAnalyticsPlayer_(db_.get(), kUpsertAnalyticsPlayer),
          refreshSeen_(db_.get(), kRefreshSeen),
          lastSeen_(db_.get(), kLastSeen),
          findFrom_(db_.get(), kFindFrom),
          findBefore_(db_.get(), kFindBefore) {
        sqlite3_wal_hook(db_.get(), &OnWalCommit, &walPages_);
        KeepWalFileAtItsLongest();
    }

    bool ApplyAll(std::span<const Write* const> writes) override {
        std::lock_guard gate(checkpointer_->WriterGate());
        if (guard_->Lost()) {
            lastError_ = "sqlite: write: the database file is no longer the one the server opened";
            return false;
        }
        if (!cacheSizedForWriting_) SizeCacheForWriting();
        if (!Transaction(writes)) {
            if (!IsOutOfSpace(lastCode_)) return false;
            // The disk is full: the WAL's own space is the one there is to take back.
            checkpointer_->EmptyWalFrom(db_.get());
            if (!Transaction(writes)) return false;
        }
        KeepWalShort();
        return true;
    }

    bool Transaction(std::span<const Write* const> writes) {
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
        return true;
    }

    std::string LastError() const override { return lastError_; }

    // Commits return before the disk has them; the group committer flushes, on threads of its
    // own, before any request is told its write is stored.
    bool NeedsFlush() const override { return true; }
    // On a flusher thread, maybe two at once, each with a descriptor of its own; leaves
    // lastError_ alone.
    bool Flush() override {
        std::unique_ptr<FileSync> wal;
        {
            std::lock_guard lock(walSyncsMutex_);
            if (!walSyncs_.empty()) {
                wal = std::move(walSyncs_.back());
                walSyncs_.pop_back();
            }
        }
        if (!wal) wal = std::make_unique<FileSync>(walPath_);
        bool synced = wal->Sync();
        {
            std::lock_guard lock(walSyncsMutex_);
            walSyncs_.push_back(std::move(wal));
        }
        // A commit into the WAL of a file that is no longer there would not last: never say it did.
        return synced && guard_->Intact();
    }

    // Gives nothing for an unknown player.
    std::optional<int64_t> LastSeen(std::string_view playerId) override {
        lastSeen_.Bind(1, playerId);
        int rc = sqlite3_step(lastSeen_.get());
        std::optional<int64_t> seen;
        if (rc == SQLITE_ROW) seen = sqlite3_column_int64(lastSeen_.get(), 0);
        // The text is copied before the reset, and the reset comes before the throw: a statement
        // left open would keep its read snapshot, and with it the WAL from starting over, and
        // would still point at the caller's playerId.
        std::string error = (rc == SQLITE_ROW || rc == SQLITE_DONE) ? "" : ErrorText(db_.get(), "last-seen query");
        lastSeen_.Reset();
        if (!error.empty()) throw StoreError(error);
        return seen;
    }

    std::optional<Opponent> FindRecentPlayer(std::string_view excludedId, int64_t sinceMs,
                                             int64_t pivot) override {
        // Goes round the circle of picks once. With picks 10, 50 and 90 and a pivot of 60, the
        // first query tries 90; if that player is excluded or too old, the second starts again at
        // 10, then 50.
        if (auto found = Find(findFrom_, excludedId, sinceMs, pivot)) return found;
        return Find(findBefore_, excludedId, sinceMs, pivot);
    }

private:
    // Writes land on random rows of tables a few MB large: a writer whose cache holds them all
    // reads no page twice. Readers keep the default, their cache starts over whenever the writer
    // has committed anyway.
    void SizeCacheForWriting() {
        // A negative size is in KiB, so this is 64 MiB.
        Exec(db_.get(), "PRAGMA cache_size = -65536");
        cacheSizedForWriting_ = true;
    }

    bool Failed() {
        lastError_ = ErrorText(db_.get(), "write");
        lastCode_ = sqlite3_extended_errcode(db_.get());
        return false;
    }

    // When the WAL starts over, SQLite cuts the file down to this size. Cut any shorter than it
    // grows back to, the blocks the next round writes must be allocated again, and then every
    // sync of the WAL waits for the file system's journal as well.
    void KeepWalFileAtItsLongest() {
        int64_t pageBytes = IntQuery(db_.get(), "PRAGMA page_size");
        int64_t frameBytes = pageBytes + kWalFrameHeaderBytes;
        int64_t longest = kWalHeaderBytes + (int64_t{limits_.writerCheckpointFrames} + kFramesPastTheLimit) * frameBytes;
        Exec(db_.get(), ("PRAGMA journal_size_limit = " + std::to_string(longest)).c_str());
        frameBytes_ = frameBytes;
    }

    // True when the WAL, grown by as much again, would leave the disk without the room the
    // database file needs to take it in.
    bool WalOutgrowsTheDisk() {
        if (walPages_ >= pagesAtSpaceCheck_ && walPages_ - pagesAtSpaceCheck_ < kSpaceCheckFrames) return false;
        pagesAtSpaceCheck_ = walPages_;
        struct statvfs disk {};
        if (statvfs(path_.c_str(), &disk) != 0) return false;
        auto freeBytes = static_cast<int64_t>(disk.f_bavail) * static_cast<int64_t>(disk.f_frsize);
        return int64_t{walPages_} * frameBytes_ + kSpareBytes >= freeBytes;
    }

    void KeepWalShort() {
        if (walPages_ < pagesAtLastCommit_) {  // the WAL started over
            pagesAtNudge_ = 0;
            checkpointer_->CountRestart();
        }
        pagesAtLastCommit_ = walPages_;
        if (walPages_ >= limits_.writerCheckpointFrames || WalOutgrowsTheDisk()) {
            checkpointer_->CatchUpFrom(db_.get());
        } else if (walPages_ - pagesAtNudge_ >= limits_.passFrames) {
            checkpointer_->Nudge();
            pagesAtNudge_ = walPages_;
        }
    }

    // The random pick is drawn on every update but stored only when the row is new, so a player
    // keeps their place in the order.
    bool Apply(const PlayerUpdate& p) {
        return upsertPlayer_.Bind(1, p.playerId).Bind(2, p.userName).Bind(3, int64_t{p.profileId})
            .Bind(4, RandomInt64()).Bind(5, p.seenMs).Run();
    }

    bool Apply(const PlayerSeen& s) { return RefreshSeen(s.playerId, s.seenMs); }

    // Also succeeds when no row changes, whether the player is unknown or was seen recently;
    // neither rolls back the group.
    bool RefreshSeen(std::string_view playerId, int64_t seenMs) {
        return refreshSeen_.Bind(1, playerId).Bind(2, seenMs).Bind(3, kSeenRefreshMs).Run();
    }

    bool Apply(const AnalyticsEvent& e) {
        // The first failure skips the rest, and ApplyAll then undoes what was already done for
        // this event.
        return RefreshSeen(e.playerId, e.loggedMs) &&
               insertEvent_.Bind(1, e.eventsTable).Bind(2, e.playersTable).Bind(3, e.playerId)
                   .Bind(4, e.userName).Bind(5, e.event).Bind(6, e.loggedMs).Run() &&
               upsertAnalyticsPlayer_.Bind(1, e.playersTable).Bind(2, e.playerId).Bind(3, e.userName)
                   .Bind(4, e.loggedMs).Run();
    }

    // Shared by both halves of the search; the two queries take the same parameters and return the
    // same columns, in the order of Opponent's fields. The texts are copied out before the reset
    // makes them invalid.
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
    int pagesAtLastCommit_ = 0;
    int pagesAtSpaceCheck_ = 0;
    int64_t frameBytes_ = 0;
    bool cacheSizedForWriting_ = false;
    std::string lastError_;
    int lastCode_ = SQLITE_OK;
    std::shared_ptr<FileGuard> guard_;
    std::string path_;
    std::string walPath_;
    std::mutex walSyncsMutex_;
    std::vector<std::unique_ptr<FileSync>> walSyncs_;  // idle ones
    // Declared before the statements, so they are finalized before the connection closes, and
    // after walPages_, so the hook's pointer outlives the connection.
    DbHandle db_;
    Statement begin_, commit_, rollback_;
    Statement upsertPlayer_, insertEvent_, upsertAnalyticsPlayer_, refreshSeen_, lastSeen_;
    Statement findFrom_, findBefore_;
};

}  // namespace

SqliteStore::SqliteStore(std::string path, WalLimits limits) : path_(std::move(path)), limits_(limits) {
    if (path_.empty()) throw StoreError("sqlite: no database path given");
    DbHandle db = OpenConfigured(path_);
    // SQLite opens a file it may not write read-only, without a word.
    if (sqlite3_db_readonly(db.get(), "main") == 1)
        throw StoreError("sqlite: " + path_ + " is read-only: the server could store nothing there");
    Migrate(db.get());
    // A WAL left as long as a disk that filled up gives its space back first.
    EmptyWal(db.get());
    ProbeWrites(db.get(), path_);
    EmptyWal(db.get());  // the header on disk then holds the stamp
    guard_ = std::make_shared<FileGuard>(path_, static_cast<uint32_t>(IntQuery(db.get(), "PRAGMA user_version")));
    checkpointer_ = std::make_shared<sqlite::WalCheckpointer>(path_, limits_.restartFrames, guard_);
}

bool SqliteStore::Healthy() const { return guard_->Intact(); }

SqliteStore::~SqliteStore() = default;

uint64_t SqliteStore::WalRestarts() const { return checkpointer_->Restarts(); }

uint64_t SqliteStore::WriterCatchUps() const { return checkpointer_->WriterCatchUps(); }

std::string SqliteStore::MetricsText() const {
    return "# HELP zentara_sqlite_wal_restarts_total Times the WAL started over from its beginning.\n"
           "# TYPE zentara_sqlite_wal_restarts_total counter\n"
           "zentara_sqlite_wal_restarts_total " + std::to_string(WalRestarts()) + "\n"
           "# HELP zentara_sqlite_writer_catch_ups_total Times the writer copied the WAL back itself, the checkpointer being too far behind.\n"
           "# TYPE zentara_sqlite_writer_catch_ups_total counter\n"
           "zentara_sqlite_writer_catch_ups_total " + std::to_string(WriterCatchUps()) + "\n";
}

void SqliteStore::RunBackgroundWorkOn(const std::vector<int>& cpus) { checkpointer_->RunOn(cpus); }

std::unique_ptr<StoreSession> SqliteStore::OpenSession() {
    return std::make_unique<SqliteSession>(path_, limits_, checkpointer_, guard_);
}

}  // namespace zentara::server
