#include "GroupCommitter.h"

#include <algorithm>
#include <string_view>
#include <tuple>

namespace zentara::server {
namespace {

// The rows a write locks. Every group takes its locks in this order, so two writers committing
// at the same time can wait for each other but never deadlock.
std::tuple<int, std::string_view, std::string_view> LockOrder(const Write& write) {
    if (auto* p = std::get_if<PlayerUpdate>(&write)) return {0, {}, p->playerId};
    const auto& e = std::get<AnalyticsEvent>(write);
    return {1, e.playersTable, e.playerId};
}

}  // namespace

GroupCommitter::GroupCommitter(std::vector<std::unique_ptr<StoreSession>> writers, size_t maxGroup)
    : maxGroup_(std::max<size_t>(1, maxGroup)), sessions_(std::move(writers)) {
    for (auto& session : sessions_) threads_.emplace_back([this, s = session.get()] { RunWriter(*s); });
}

GroupCommitter::~GroupCommitter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
}

void GroupCommitter::Submit(Write write, Done done) {
    {
        std::lock_guard lock(mutex_);
        if (!stopping_ && !sessions_.empty()) {
            queue_.push_back(Job{std::move(write), std::move(done)});
            wake_.notify_one();
            return;
        }
    }
    done(false);
}

void GroupCommitter::RunWriter(StoreSession& session) {
    std::vector<Job> group;
    while (TakeGroup(group)) {
        Commit(session, group);
        group.clear();
    }
}

bool GroupCommitter::TakeGroup(std::vector<Job>& group) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return false;  // stopping, and everything queued is written
    while (!queue_.empty() && group.size() < maxGroup_) {
        group.push_back(std::move(queue_.front()));
        queue_.pop_front();
    }
    return true;
}

void GroupCommitter::Commit(StoreSession& session, std::vector<Job>& group) {
    std::vector<const Write*> writes;
    writes.reserve(group.size());
    for (const Job& job : group) writes.push_back(&job.write);
    std::stable_sort(writes.begin(), writes.end(),
                     [](const Write* a, const Write* b) { return LockOrder(*a) < LockOrder(*b); });
    if (session.ApplyAll(writes)) {
        for (Job& job : group) job.done(true);
        return;
    }
    if (group.size() == 1) {
        group.front().done(false);
        return;
    }
    // One bad write must not sink the others: retry each alone.
    for (Job& job : group) {
        const Write* one[] = {&job.write};
        job.done(session.ApplyAll(one));
    }
}

}  // namespace zentara::server
