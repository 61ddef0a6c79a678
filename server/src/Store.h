// The storage interface both backends implement: a Store opens sessions (one database connection
// each); a session applies a group of writes as one transaction and answers the opponent query.
#pragma once

#include "Records.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zentara::server {

/// Thrown by stores and sessions when the database fails; the message never holds a password.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class StoreSession {
public:
    virtual ~StoreSession() = default;

    /// Applies every write in one transaction. Returns false (and leaves nothing applied) when
    /// the transaction fails; never throws for a failed write. A commit may still sit in the
    /// operating system's cache until Flush().
    virtual bool ApplyAll(std::span<const Write* const> writes) = 0;

    /// True when commits need Flush() before they are durable.
    virtual bool NeedsFlush() const { return false; }
    /// Makes every commit this session has finished so far durable. May run on other threads,
    /// several at once, while ApplyAll runs. False when that cannot be assured.
    virtual bool Flush() { return true; }

    /// Why the last ApplyAll failed; never holds field values.
    virtual std::string LastError() const = 0;

    /// When `playerId` was last seen; nullopt for an unknown player. Throws StoreError.
    virtual std::optional<int64_t> LastSeen(std::string_view playerId) = 0;

    /// A player other than `excludedId` last seen at or after `sinceMs`: the first one at or after
    /// `pivot` in the random pick order, wrapping around. Throws StoreError when the query fails.
    virtual std::optional<Opponent> FindRecentPlayer(std::string_view excludedId, int64_t sinceMs,
                                                     int64_t pivot) = 0;
};

class Store {
public:
    virtual ~Store() = default;

    /// A new connection with its statements prepared. Throws StoreError.
    virtual std::unique_ptr<StoreSession> OpenSession() = 0;

    /// How many sessions may write at the same time (SQLite has one writer).
    virtual unsigned WriterCount() const = 0;
    /// How many reading sessions to open for `workers` HTTP worker threads.
    virtual unsigned ReaderCount(unsigned workers) const = 0;

    /// Short name for the start-up line, without credentials.
    virtual std::string Describe() const = 0;

    /// Counts of the backend's own in the Prometheus text format; may be empty.
    virtual std::string MetricsText() const { return {}; }
    /// False while writes cannot last (GET /json, the health check, then says so). Thread-safe.
    virtual bool Healthy() const { return true; }
    /// Keeps the store's own background threads, if any, on `cpus`.
    virtual void RunBackgroundWorkOn(const std::vector<int>& cpus) { (void)cpus; }
};

/// Opens the store named by a --db value ("sqlite:PATH", "postgresql://…"), creating or migrating
/// its schema. Throws StoreError.
std::unique_ptr<Store> OpenStore(const std::string& databaseUrl);

}  // namespace zentara::server
