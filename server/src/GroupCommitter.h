// Group commit: writes of concurrent requests queue up while the previous group commits, and
// each writer session commits whatever is queued as one transaction. A request is told its
// result only after its own write is committed.
#pragma once

#include "Store.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zentara::server {

class GroupCommitter {
public:
    using Done = std::function<void(bool committed)>;

    /// Starts one writer thread per session; a group holds at most `maxGroup` writes.
    GroupCommitter(std::vector<std::unique_ptr<StoreSession>> writers, size_t maxGroup = 256);
    /// Commits everything still queued, then stops the writers.
    ~GroupCommitter();
    GroupCommitter(const GroupCommitter&) = delete;
    GroupCommitter& operator=(const GroupCommitter&) = delete;

    /// Queues a write. `done` runs exactly once, on a writer thread, after the write was committed
    /// (true) or failed (false); it must not block.
    void Submit(Write write, Done done);

private:
    struct Job {
        Write write;
        Done done;
    };

    void RunWriter(StoreSession& session);
    bool TakeGroup(std::vector<Job>& group);
    static void Commit(StoreSession& session, std::vector<Job>& group);

    const size_t maxGroup_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::vector<std::unique_ptr<StoreSession>> sessions_;
    std::vector<std::thread> threads_;
};

}  // namespace zentara::server
