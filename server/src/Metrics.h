// What the server counts while it runs, for the Prometheus endpoint (--metrics): requests by
// path and status, their latency, connections, the write queue, group-commit sizes, how long
// commits and syncs take, and database errors. Every count is a relaxed atomic, so counting never
// makes a request wait.
#pragma once

#include "Endpoints.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace zentara::server {

/// Bucket bounds of the latency histogram, in seconds, and of the group-commit sizes, in writes.
inline constexpr std::array<double, 14> kLatencyBounds{0.00025, 0.0005, 0.001, 0.002, 0.003, 0.005, 0.01,
                                                       0.025,   0.05,   0.1,   0.25,  0.5,   1,     5};
inline constexpr std::array<double, 9> kGroupSizeBounds{1, 2, 4, 8, 16, 32, 64, 128, 256};
/// Bucket bounds for a group's commit and a sync, in seconds: fine below 2 ms, where a disk that
/// keeps up answers, so the floor a slow disk puts under the request latency shows.
inline constexpr std::array<double, 16> kStorageBounds{0.0001, 0.0002, 0.0003, 0.0004, 0.0005, 0.00075, 0.001, 0.0015,
                                                       0.002,  0.003,  0.005,  0.01,   0.025,  0.1,     0.5,   2};

/// The time since `start`, in the seconds the duration histograms take.
inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// A histogram of fixed bucket bounds (Prometheus `le`, cumulative when written out).
template <const auto& Bounds>
class Histogram {
public:
    void Observe(double value) {
        size_t i = 0;
        while (i < Bounds.size() && value > Bounds[i]) ++i;
        counts_[i].fetch_add(1, std::memory_order_relaxed);
        sumMicros_.fetch_add(static_cast<uint64_t>(value * 1e6), std::memory_order_relaxed);
    }
    /// Appends the `_bucket`, `_sum` and `_count` lines of `name`; `labels` is "" or `a="b",`.
    void Write(std::string& out, const std::string& name, const std::string& labels) const;

private:
    std::array<std::atomic<uint64_t>, Bounds.size() + 1> counts_{};  // the last one past every bound
    std::atomic<uint64_t> sumMicros_{0};
};

/// The Prometheus text writers every part of the server's metrics goes through: the `# HELP` and
/// `# TYPE` lines of a metric, and one sample (`labels` is "" or `a="b",c="d"`).
namespace prometheus {
void Header(std::string& out, const char* name, const char* type, const char* help);
void Line(std::string& out, const std::string& name, const std::string& labels, const std::string& value);
}  // namespace prometheus

enum class DatabaseFailure { Write, Flush, Query };

class Metrics {
public:
    void CountRequest(Route route, unsigned status, double seconds);
    void CountBodyBytes(size_t bytes) { bodyBytes_.fetch_add(bytes, std::memory_order_relaxed); }
    void ConnectionOpened() { openConnections_.fetch_add(1, std::memory_order_relaxed); }
    void ConnectionClosed() { openConnections_.fetch_sub(1, std::memory_order_relaxed); }
    void WritesQueued(int64_t change) { queuedWrites_.fetch_add(change, std::memory_order_relaxed); }
    void RequestsAwaitingWrites(int64_t change) { awaitingWrites_.fetch_add(change, std::memory_order_relaxed); }
    void GroupCommitted(size_t writes) { groupSizes_.Observe(static_cast<double>(writes)); }
    /// A group's commit, before it is made durable; and a sync that made commits durable (or failed).
    void CommitTook(double seconds) { commitDurations_.Observe(seconds); }
    void FlushTook(double seconds) { flushDurations_.Observe(seconds); }
    void CountDatabaseFailure(DatabaseFailure kind) {
        databaseFailures_[static_cast<size_t>(kind)].fetch_add(1, std::memory_order_relaxed);
    }
    /// Read when the text is written: counts kept elsewhere (deadline shuts, WAL restarts).
    void SetExtraText(std::function<std::string()> extra) { extra_ = std::move(extra); }

    /// Requests answered on `route` with `status` so far.
    uint64_t Requests(Route route, unsigned status) const;
    /// Body bytes handed to the form decoder so far, over all requests.
    uint64_t BodyBytes() const { return bodyBytes_.load(std::memory_order_relaxed); }
    int64_t OpenConnections() const { return openConnections_.load(std::memory_order_relaxed); }
    int64_t QueuedWrites() const { return queuedWrites_.load(std::memory_order_relaxed); }
    /// Requests whose reply waits for their write to be committed.
    int64_t RequestsAwaitingWrites() const { return awaitingWrites_.load(std::memory_order_relaxed); }
    uint64_t DatabaseFailures(DatabaseFailure kind) const {
        return databaseFailures_[static_cast<size_t>(kind)].load(std::memory_order_relaxed);
    }

    /// Everything, in the Prometheus text format (version 0.0.4).
    std::string PrometheusText() const;

private:
    static constexpr size_t kRoutes = 5;
    static_assert(kRoutes == static_cast<size_t>(Route::NotFound) + 1, "one slot for each Route");
    // 0: closed before any reply; and a slot for any other status
    static constexpr std::array<unsigned, 6> kStatuses{0, 200, 400, 404, 413, 500};
    static size_t StatusSlot(unsigned status);

    std::array<std::array<std::atomic<uint64_t>, kStatuses.size() + 1>, kRoutes> requests_{};
    std::array<Histogram<kLatencyBounds>, kRoutes> latency_;
    Histogram<kGroupSizeBounds> groupSizes_;
    Histogram<kStorageBounds> commitDurations_, flushDurations_;
    std::atomic<uint64_t> bodyBytes_{0};
    std::atomic<int64_t> openConnections_{0};
    std::atomic<int64_t> queuedWrites_{0};
    std::atomic<int64_t> awaitingWrites_{0};
    std::array<std::atomic<uint64_t>, 3> databaseFailures_{};
    std::function<std::string()> extra_;
};

}  // namespace zentara::server
