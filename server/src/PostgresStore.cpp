/*
 * Keeps players and analytics in PostgreSQL through libpq. Constructing the store migrates the
 * schema over a connection of its own; each session opened afterwards has its own connection and
 * prepared statements. Writes arrive in groups: ApplyAll sends a group down a pipeline ending in
 * one sync point, and CollectPipeline reads the results back in the order sent. Reads run one
 * prepared statement at a time and wait for it. ApplyAll and both reads first go through
 * EnsureConnected, which may replace a broken connection. A failed write returns false and leaves
 * its text in lastError_, while a failed read throws StoreError.
 */
#include "PostgresStore.h"

#include "Random.h"
#include "SchemaMigration.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <deque>
#include <tuple>
#include <utility>
#include <vector>

namespace zentara::server {
namespace {

// Each step moves the schema up one version; a step is never edited once shipped.
const char* const kMigrations[] = {
    // 1: players, analytics events and analytics players. Times are milliseconds since 1970 UTC.
    R"sql(
    CREATE TABLE players (
        playerid      TEXT PRIMARY KEY,
        username      TEXT NOT NULL,
        profileid     INTEGER NOT NULL,
        score         INTEGER NOT NULL DEFAULT 0,
        matchtime     INTEGER NOT NULL DEFAULT 0,
        charupindex   INTEGER NOT NULL DEFAULT 0,
        pick          BIGINT NOT NULL,  -- random key: opponents are drawn in this order
        first_seen_ms BIGINT NOT NULL,
        last_seen_ms  BIGINT NOT NULL
    );
    CREATE INDEX players_by_pick ON players (pick);
    CREATE TABLE analytics_events (
        id            BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
        events_table  TEXT NOT NULL,
        players_table TEXT NOT NULL,
        playerid      TEXT NOT NULL,
        username      TEXT NOT NULL,
        event         TEXT NOT NULL,
        logged_ms     BIGINT NOT NULL
    );
    CREATE TABLE analytics_players (
        players_table TEXT NOT NULL,
        playerid      TEXT NOT NULL,
        username      TEXT NOT NULL,
        first_seen_ms BIGINT NOT NULL,
        last_seen_ms  BIGINT NOT NULL,
        event_count   BIGINT NOT NULL,
        PRIMARY KEY (players_table, playerid)
    );
    )sql",
};

// Any fixed number shared by every server process: migrations of one database run one at a time.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7361426001)";

// A statement's text and the name it is registered under. Execution sends only the name, so names
// must differ within a session.
struct PreparedSql {
    const char* name;
    const char* sql;
};

// For a known player the new random pick is discarded and first_seen_ms stays, so a player's place
// in the drawing order is fixed by the first insert. GREATEST keeps a write that arrives late from
// moving last_seen_ms back.
constexpr PreparedSql kUpsertPlayer{"upsert_player", R"sql(
    INSERT INTO players (playerid, username, profileid, pick, first_seen_ms, last_seen_ms)
    VALUES ($1, $2, $3, $4, $5, $5)
    ON CONFLICT (playerid) DO UPDATE SET
        username = excluded.username,
        profileid = excluded.profileid,
        last_seen_ms = GREATEST(players.last_seen_ms, excluded.last_seen_ms))sql"};

// The insert in the WITH clause runs even though nothing reads from it, so one statement both logs
// the event and updates the per-player totals. A first event creates the totals row with a count
// of 1.
constexpr PreparedSql kLogEvent{"log_event", R"sql(
    WITH logged AS (
        INSERT INTO analytics_events (events_table, players_table, playerid, username, event, logged_ms)
        VALUES ($1, $2, $3, $4, $5, $6))
    INSERT INTO analytics_players (players_table, playerid, username, first_seen_ms, last_seen_ms, event_count)
    VALUES ($2, $3, $4, $6, $6, 1)
    ON CONFLICT (players_table, playerid) DO UPDATE SET
        username = excluded.username,
        last_seen_ms = GREATEST(analytics_players.last_seen_ms, excluded.last_seen_ms),
        event_count = analytics_players.event_count + 1)sql"};

// Touches the row only when the stored time is more than $3 behind. With $3 = 1000 and 5000
// stored, a sighting at 6000 changes nothing and one at 6001 is written. An unknown player matches
// no row, which still counts as success. The casts are needed because Prepare declares no
// parameter types and the server could not choose a minus operator for two untyped parameters.
constexpr PreparedSql kRefreshSeen{"refresh_seen", R"sql(
    UPDATE players SET last_seen_ms = $2 WHERE playerid = $1 AND last_seen_ms < $2::bigint - $3::bigint)sql"};

constexpr PreparedSql kLastSeen{"last_seen", "SELECT last_seen_ms FROM players WHERE playerid = $1"};

// This and find_before split the players at the pivot $1, together covering every pick; both leave
// out the requester and anyone last seen before $2.
constexpr PreparedSql kFindFrom{"find_from", R"sql(
    SELECT playerid, profileid, username, score, matchtime, charupindex FROM players
    WHERE pick >= $1 AND last_seen_ms >= $2 AND playerid <> $3 ORDER BY pick LIMIT 1)sql"};

constexpr PreparedSql kFindBefore{"find_before", R"sql(
    SELECT playerid, profileid, username, score, matchtime, charupindex FROM players
    WHERE pick < $1 AND last_seen_ms >= $2 AND playerid <> $3 ORDER BY pick LIMIT 1)sql"};

// Prepare registers what is listed here; executing a statement left out of it would fail, because
// the server would not know its name.
constexpr PreparedSql kAllStatements[] = {kUpsertPlayer, kLogEvent, kRefreshSeen, kLastSeen, kFindFrom, kFindBefore};

// libpq wants PQfinish even for a connection that failed to open, so the handle also covers the
// throw in Connect.
struct ConnCloser {
    void operator()(PGconn* conn) const { PQfinish(conn); }
};
using ConnHandle = std::unique_ptr<PGconn, ConnCloser>;

// Clearing a result frees the memory PQgetvalue points into, so values must be copied out while
// the handle lives.
struct ResultCloser {
    void operator()(PGresult* result) const { PQclear(result); }
};
using ResultHandle = std::unique_ptr<PGresult, ResultCloser>;

std::string TrimmedMessage(std::string message) {
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    return message;
}

// PQconnectdb returns null only when it cannot allocate the connection object, hence the fixed
// text for that case.
std::string ErrorText(PGconn* conn, const std::string& what) {
    return "postgresql: " + what + ": " + TrimmedMessage(conn ? PQerrorMessage(conn) : "out of memory");
}

// A failed query never stalls a request for long, every session talks UTF-8, and error
// messages leave out the details that quote row values.
void ConfigureSession(PGconn* conn) {
    PQsetErrorVerbosity(conn, PQERRORS_TERSE);
    // PQexec returns the result of the last command, or of the first that failed, so one check
    // covers both settings. A null result reads as PGRES_FATAL_ERROR and throws as well. The
    // timeout is in milliseconds, 10 seconds in all.
    ResultHandle result(PQexec(conn, "SET statement_timeout = 10000; SET client_encoding = 'UTF8'"));
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) throw StoreError(ErrorText(conn, "session setup"));
}

ConnHandle Connect(const std::string& url) {
    ConnHandle conn(PQconnectdb(url.c_str()));
    if (!conn || PQstatus(conn.get()) != CONNECTION_OK) throw StoreError(ErrorText(conn.get(), "cannot connect"));
    ConfigureSession(conn.get());
    return conn;
}

void Exec(PGconn* conn, const char* sql) {
    ResultHandle result(PQexec(conn, sql));
    auto status = PQresultStatus(result.get());
    // Rows count as success too, because taking the migration lock is a SELECT. PQexec accepts
    // several commands in one string, which the migration text depends on.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw StoreError(ErrorText(conn, "schema"));
}

// The query must return at least one row with a number in its first column; nothing checks for an
// empty result.
int64_t IntQuery(PGconn* conn, const char* query) {
    ResultHandle result(PQexec(conn, query));
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) throw StoreError(ErrorText(conn, "schema"));
    return std::stoll(PQgetvalue(result.get(), 0, 0));
}

void Migrate(PGconn* conn) {
    // The advisory lock lasts until its transaction ends, so BEGIN has to come first, and COMMIT
    // or ROLLBACK releases it. A second process starting meanwhile waits at the lock, but no
    // longer than the session's statement timeout, after which it throws. PostgreSQL rolls back
    // schema changes like any others, so a failed migration leaves no half-made tables.
    Exec(conn, "BEGIN");
    try {
        Exec(conn, kMigrationLock);
        MigrateSchema("postgresql", kMigrations, [conn](const char* sql) { Exec(conn, sql); },
                      [conn](const char* sql) { return IntQuery(conn, sql); });
        Exec(conn, "COMMIT");
    } catch (...) {
        // The outcome is ignored so that the exception already in flight is the one reported; the
        // temporary handle frees the result.
        ResultHandle(PQexec(conn, "ROLLBACK"));
        throw;
    }
}

// Parameters of one prepared statement. Texts go in binary form with their exact length, so a
// text is never cut at a NUL byte (the server refuses such a text instead); numbers as decimals.
class Params {
public:
    Params() = default;
    Params(const Params&) = delete;  // the value pointers point into this object
    Params& operator=(const Params&) = delete;

    // Stores only a pointer into the caller's text, which must outlive the call that passes these
    // parameters to libpq.
    Params& Text(std::string_view text) { return Add(text.data(), static_cast<int>(text.size()), 1); }
    Params& Int(int64_t value) {
        numbers_.push_back(std::to_string(value));  // a deque keeps earlier c_str()s valid
        // For text format (0) libpq ignores the length and reads up to the NUL.
        return Add(numbers_.back().c_str(), 0, 0);
    }
    int Count() const { return static_cast<int>(values_.size()); }
    const char* const* Values() const { return values_.data(); }
    const int* Lengths() const { return lengths_.data(); }
    const int* Formats() const { return formats_.data(); }

private:
    // The three vectors grow together, and entry i describes parameter $i+1, so Text and Int must
    // be called in the order of the statement's parameters.
    Params& Add(const char* value, int length, int format) {
        values_.push_back(value);
        lengths_.push_back(length);
        formats_.push_back(format);
        return *this;
    }

    std::vector<const char*> values_;
    std::vector<int> lengths_;
    std::vector<int> formats_;
    std::deque<std::string> numbers_;
};

// Reads row 0, so the caller must first have checked that there is one. Results come as text; a
// NULL, or a number outside 32 bits, leaves 0.
int32_t IntValue(PGresult* result, int column) {
    int32_t value = 0;
    const char* text = PQgetvalue(result, 0, column);
    std::from_chars(text, text + PQgetlength(result, 0, column), value);
    return value;
}

std::string TextValue(PGresult* result, int column) {
    return std::string(PQgetvalue(result, 0, column), static_cast<size_t>(PQgetlength(result, 0, column)));
}

// One connection and the state tied to it. libpq does not allow two threads to use a connection at
// once, so a session serves one thread at a time.
class PostgresSession : public StoreSession {
public:
    explicit PostgresSession(const std::string& url) : conn_(Connect(url)) { Prepare(); }

    // Applies one group of writes, sending every statement before reading any result, so the group
    // does not cost a round trip for each write. An empty group sends just the sync point.
    bool ApplyAll(std::span<const Write* const> writes) override {
        if (!EnsureConnected()) return Failed(ErrorText(conn_.get(), "connection lost"));
        PGconn* conn = conn_.get();
        if (!PQenterPipelineMode(conn)) return Failed(ErrorText(conn, "pipeline"));
        // The players rows first, in the order given (by id), then the analytics rows in an
        // order of their own: every writer takes its locks in one global order.
        std::vector<const AnalyticsEvent*> events;
        for (const Write* write : writes)
            if (auto* e = std::get_if<AnalyticsEvent>(write)) events.push_back(e);
        // Upserts hold their row locks until the commit: if one writer took A then B and another B
        // then A, each would wait for the other. The stable sort keeps events of one player in the
        // order given, so the last username given is the one that remains.
        std::stable_sort(events.begin(), events.end(), [](const AnalyticsEvent* a, const AnalyticsEvent* b) {
            return std::tie(a->playersTable, a->playerId) < std::tie(b->playersTable, b->playerId);
        });
        // Counts the statements queued, since CollectPipeline waits for a result from each. An
        // analytics event queues two, one in each loop: 2 player updates and 3 events make 5 + 3 =
        // 8.
        size_t sent = 0;
        bool ok = true;
        for (const Write* write : writes) {
            if (!(ok = std::visit([this](const auto& w) { return SendPlayerPart(w); }, *write))) break;
            ++sent;
        }
        for (size_t i = 0; ok && i < events.size(); ++i) {
            if (!(ok = SendEvent(*events[i]))) break;
            ++sent;
        }
        // Everything up to the sync point is one implicit transaction: it commits whole or not at all.
        if (!PQpipelineSync(conn)) ok = false;
        // The call stands before `&& ok` so that it runs even after a failed send; otherwise
        // short-circuiting would leave results unread and the connection could not leave pipeline
        // mode.
        ok = CollectPipeline(sent) && ok;
        PQexitPipelineMode(conn);
        // CollectPipeline finds no text when a send failed or the connection dropped, so the
        // connection's own message is used.
        if (!ok && lastError_.empty()) lastError_ = ErrorText(conn, "write");
        return ok;
    }

    std::string LastError() const override { return lastError_; }

    std::optional<int64_t> LastSeen(std::string_view playerId) override {
        if (!EnsureConnected()) throw StoreError(ErrorText(conn_.get(), "connection lost"));
        Params params;
        params.Text(playerId);
        ResultHandle result(PQexecPrepared(conn_.get(), kLastSeen.name, params.Count(), params.Values(),
                                           params.Lengths(), params.Formats(), 0));
        if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) throw StoreError(ErrorText(conn_.get(), "last-seen query"));
        // No row means the player is unknown, which is not an error.
        if (PQntuples(result.get()) == 0) return std::nullopt;
        int64_t seen = 0;
        const char* text = PQgetvalue(result.get(), 0, 0);
        std::from_chars(text, text + PQgetlength(result.get(), 0, 0), seen);
        return seen;
    }

    std::optional<Opponent> FindRecentPlayer(std::string_view excludedId, int64_t sinceMs,
                                             int64_t pivot) override {
        if (!EnsureConnected()) throw StoreError(ErrorText(conn_.get(), "connection lost"));
        // Searches upward from the pivot and wraps to the lowest pick if nothing is there. With
        // picks 10, 40 and 90, pivot 50 finds 90, while pivot 95 finds nothing above and returns
        // 10.
        if (auto found = Find(kFindFrom, excludedId, sinceMs, pivot)) return found;
        return Find(kFindBefore, excludedId, sinceMs, pivot);
    }

private:
    void Prepare() {
        for (const PreparedSql& statement : kAllStatements) {
            // Passing no parameter types leaves the server to infer them from each statement.
            ResultHandle result(PQprepare(conn_.get(), statement.name, statement.sql, 0, nullptr));
            if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
                throw StoreError(ErrorText(conn_.get(), std::string("cannot prepare ") + statement.name));
        }
    }

    // After the server went away: one reconnection attempt; the caller's request fails either way.
    bool EnsureConnected() {
        // PQstatus reports what libpq last noticed and does not ask the server. A connection that
        // died while idle still looks fine here, so the next query on it fails, and it is the call
        // after that one that reconnects.
        if (PQstatus(conn_.get()) == CONNECTION_OK) return true;
        PQreset(conn_.get());
        if (PQstatus(conn_.get()) != CONNECTION_OK) return false;
        try {
            // PQreset opens a new server session, in which the old settings and prepared
            // statements no longer exist, so both are set up again.
            ConfigureSession(conn_.get());
            Prepare();
        } catch (const StoreError&) {
            return false;
        }
        return true;
    }

    // True means only that libpq accepted the statement; whether it succeeded shows in
    // CollectPipeline. libpq copies the parameters into its send buffer, so callers may let their
    // Params go on return.
    bool SendPrepared(const PreparedSql& statement, const Params& params) {
        return PQsendQueryPrepared(conn_.get(), statement.name, params.Count(), params.Values(),
                                   params.Lengths(), params.Formats(), 0) == 1;
    }
    // std::visit in ApplyAll picks the overload for the kind of write, so a new kind will not
    // compile until it has one.
    bool SendPlayerPart(const PlayerUpdate& p) {
        Params params;
        params.Text(p.playerId).Text(p.userName).Int(p.profileId).Int(RandomInt64()).Int(p.seenMs);
        return SendPrepared(kUpsertPlayer, params);
    }
    bool SendPlayerPart(const PlayerSeen& s) { return SendRefreshSeen(s.playerId, s.seenMs); }
    // An event also counts as a sighting of its player, but does not create a players row for
    // someone unknown there.
    bool SendPlayerPart(const AnalyticsEvent& e) { return SendRefreshSeen(e.playerId, e.loggedMs); }
    bool SendRefreshSeen(std::string_view playerId, int64_t seenMs) {
        Params params;
        params.Text(playerId).Int(seenMs).Int(kSeenRefreshMs);
        return SendPrepared(kRefreshSeen, params);
    }
    bool SendEvent(const AnalyticsEvent& e) {
        Params params;
        params.Text(e.eventsTable).Text(e.playersTable).Text(e.playerId).Text(e.userName).Text(e.event)
            .Int(e.loggedMs);
        return SendPrepared(kLogEvent, params);
    }

    // Returns false so that a caller can record the message and fail in one return statement.
    bool Failed(std::string message) {
        lastError_ = std::move(message);
        return false;
    }

    // Reads the result of every statement sent, then the sync point. True when all succeeded;
    // otherwise lastError_ holds the first failure.
    bool CollectPipeline(size_t sent) {
        bool ok = true;
        lastError_.clear();
        auto note = [&](PGresult* result) {
            // Only the first failure carries a message of its own: if the third of five statements
            // fails, the results are OK, OK, FATAL_ERROR, then PIPELINE_ABORTED twice, and the
            // aborted ones must not replace the text.
            if (ok && PQresultStatus(result) == PGRES_FATAL_ERROR)
                lastError_ = "postgresql: write: " + TrimmedMessage(PQresultErrorMessage(result));
            ok = false;
        };
        for (size_t i = 0; i < sent; ++i) {
            ResultHandle result(PQgetResult(conn_.get()));
            // Each statement sent owes at least one result, so a null here means the results have
            // ended early; lastError_ may still be empty then.
            if (!result) return false;
            if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) note(result.get());
            while (ResultHandle(PQgetResult(conn_.get()))) {}  // the NULL that ends this statement
        }
        while (true) {
            ResultHandle result(PQgetResult(conn_.get()));
            if (!result) {
                // A null between results is only a separator, but on a lost connection PQgetResult
                // would return null forever and the loop would never end.
                if (PQstatus(conn_.get()) != CONNECTION_OK) return false;
                continue;
            }
            auto status = PQresultStatus(result.get());
            if (status == PGRES_PIPELINE_SYNC) return ok;
            if (status != PGRES_COMMAND_OK) note(result.get());  // e.g. the commit itself failed
        }
    }

    std::optional<Opponent> Find(const PreparedSql& query, std::string_view excludedId, int64_t sinceMs,
                                 int64_t pivot) {
        Params params;
        params.Int(pivot).Int(sinceMs).Text(excludedId);
        ResultHandle result(PQexecPrepared(conn_.get(), query.name, params.Count(), params.Values(),
                                           params.Lengths(), params.Formats(), 0));
        if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) throw StoreError(ErrorText(conn_.get(), "opponent query"));
        if (PQntuples(result.get()) == 0) return std::nullopt;
        PGresult* r = result.get();
        // Columns are read by position, so the SELECT lists of find_from and find_before must both
        // keep this order.
        return Opponent{TextValue(r, 0), IntValue(r, 1), TextValue(r, 2), IntValue(r, 3), IntValue(r, 4),
                        IntValue(r, 5)};
    }

    ConnHandle conn_;
    // The text of the latest failed ApplyAll; it stays until another failure replaces it or a
    // later group reaches CollectPipeline, which clears it.
    std::string lastError_;
};

// "postgresql://user@host:port/db" without the password or other options, for the start-up line.
std::string DescribeUrl(const std::string& url) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(url.c_str(), &error);
    if (!options) {
        PQfreemem(error);
        // libpq's own message can quote pieces of the address, a password among them, so it is
        // freed and not passed on.
        throw StoreError("postgresql: the connection address cannot be read");
    }
    std::string user, host, port, dbname;
    // The array ends with an entry whose keyword is null. Options the address does not give have a
    // null value and become empty strings, which the text below leaves out along with their "@" or
    // ":".
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        std::string key = o->keyword, value = o->val ? o->val : "";
        if (key == "user") user = value;
        else if (key == "host") host = value;
        else if (key == "port") port = value;
        else if (key == "dbname") dbname = value;
    }
    PQconninfoFree(options);
    return "postgresql://" + (user.empty() ? "" : user + "@") + host + (port.empty() ? "" : ":" + port) + "/" + dbname;
}

}  // namespace

// description_ is built from url_, so url_ must be declared before it in the class. An unreadable
// address throws here before a connection is tried; the migration connection closes when the
// constructor ends.
PostgresStore::PostgresStore(std::string url) : url_(std::move(url)), description_(DescribeUrl(url_)) {
    ConnHandle conn = Connect(url_);
    Migrate(conn.get());
}

// Connects and prepares the statements before returning, so this throws StoreError if either
// fails.
std::unique_ptr<StoreSession> PostgresStore::OpenSession() { return std::make_unique<PostgresSession>(url_); }

}  // namespace zentara::server
