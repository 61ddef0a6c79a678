// Group commit: writes of concurrent requests queue up while the previous group commits, and
// each writer session commits whatever is queued as one transaction. With several writer
// sessions every player belongs to one of them (by a hash of the id): a player's writes are
// committed in the order they came, and two groups of one process never wait for each other's
// row locks. Where a backend's commit returns before the disk has it, flusher threads sync once for every group committed so far
// while the writer goes on with the next group; a second flusher starts a sync while the first
// is still at it, and should it finish first, it answers for the first one's commits as well.
// A request is told its result only once its own write is committed and on disk.
#pragma once

#include "Metrics.h"
#include "Store.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace zentara::server {

class GroupCommitter {
public:
    using Done = std::function<void(bool committed)>;

    /// The threads a committer of `writers` keeps awake between writes under load: the writer
    /// when it is the only one and leaves syncing to flushers, and the flushers of sessions that
    /// need flushing.
    static unsigned ThreadsWaitingAwake(const std::vector<std::unique_ptr<StoreSession>>& writers);

    /// Starts a writer thread per session (and a flusher where the session needs one); a group
    /// holds at most `maxGroup` writes. Counts into `metrics` when given.
    explicit GroupCommitter(std::vector<std::unique_ptr<StoreSession>> writers, size_t maxGroup = 256,
                            Metrics* metrics = nullptr);
    /// Commits everything still queued, then stops.
    ~GroupCommitter();
    GroupCommitter(const GroupCommitter&) = delete;
    GroupCommitter& operator=(const GroupCommitter&) = delete;

    /// The writer session (0 … writers - 1) that commits the writes of `playerId`.
    static size_t LaneOf(std::string_view playerId, size_t writers);

    /// Queues a write. `done` runs exactly once, on a writer or flusher thread, after the write
    /// was committed durably (true) or failed (false); it must not block.
    void Submit(Write write, Done done);

private:
    struct Job {
        Write write;
        Done done;
        bool committed = false;
    };
    struct Batch;
    struct Lane;  // one writer session and its threads

    void RunWriter(Lane& lane);
    void RunFlusher(Lane& lane);
    std::vector<Job> FinishSync(Lane& lane, Batch& mine, bool durable);
    bool TakeGroup(Lane& lane, std::vector<Job>& group);
    void Commit(StoreSession& session, std::vector<Job>& group);
    void CountFailure(DatabaseFailure kind) {
        if (metrics_) metrics_->CountDatabaseFailure(kind);
    }

    const size_t maxGroup_;
    Metrics* const metrics_;
    std::mutex mutex_;  // the lanes' queues and stopping_
    bool stopping_ = false;
    std::vector<std::unique_ptr<Lane>> lanes_;
};

}  // namespace zentara::server
