#include "GroupCommitter.h"

#include "ProblemLog.h"
#include "ThreadName.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>
#include <string_view>
#include <tuple>

namespace zentara::server {
namespace {

// Every write locks the players row of its id first (an analytics event refreshes it), so a group
// sorted by id takes its player locks in one order; stores that write concurrently take the
// analytics locks after all of those, in an order of their own. The writers of one process own
// players of their own, but several processes share one database: two writers committing at
// the same time can wait for each other but never deadlock.
std::string_view LockOrder(const Write& write) {
    return std::visit([](const auto& w) -> std::string_view { return w.playerId; }, write);
}

// A sync that starts while another is under way covers the commits made since that one began:
// with two, a request waits for about one sync, not for the rest of the one under way and then
// its own.
constexpr int kFlushersPerLane = 2;

// Under load the next write reaches the writer, and the next commit a flusher, within a fraction
// of a millisecond. A thread that waits that long awake takes it at once; one that went to sleep
// first must be woken, which on a busy or virtual machine can take longer than the sync itself.
constexpr auto kAwakeBeforeSleeping = std::chrono::microseconds(200);

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Several writers would all wait awake for the one write that only one of them can take, so only
// a writer on its own does, and only one whose commits leave the sync to its flushers: a writer
// whose commit waits for the disk itself gains nothing by taking the next group a little sooner.
bool WriterWaitsAwake(size_t writers, const StoreSession& session) { return writers == 1 && session.NeedsFlush(); }

// Returns once `work` is set or after kAwakeBeforeSleeping; the caller then waits as usual.
void AwaitAwake(const std::atomic<bool>& work) {
    auto until = std::chrono::steady_clock::now() + kAwakeBeforeSleeping;
    while (!work.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until) CpuRelax();
}

}  // namespace

// The commits one flusher syncs for. Batches are numbered in the order they are taken: every
// commit of a batch was written before any later batch's sync began.
struct GroupCommitter::Batch {
    uint64_t order = 0;
    std::vector<Job> jobs;  // emptied when a later sync made them durable first
};

struct GroupCommitter::Lane {
    std::unique_ptr<StoreSession> session;
    // Writes waiting for this lane's writer; under the committer's mutex_.
    std::condition_variable wake;
    std::deque<Job> queue;
    std::atomic<bool> hasQueued{false};  // for the writer waiting awake, without the lock
    std::thread writer;
    std::vector<std::thread> flushers;
    // Groups committed but not yet flushed, handed from the writer to the flushers.
    std::mutex mutex;
    std::condition_variable committed;
    std::vector<Job> unflushed;
    std::atomic<bool> hasUnflushed{false};  // for a flusher waiting awake, without the lock
    uint64_t batchesTaken = 0;
    std::vector<Batch*> syncing;  // the batches whose syncs are under way
    bool writerDone = false;
};

size_t GroupCommitter::LaneOf(std::string_view playerId, size_t writers) {
    // FNV-1a: the same lane for an id in every process and every run.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : playerId) hash = (hash ^ c) * 1099511628211ull;
    return writers == 0 ? 0 : static_cast<size_t>(hash % writers);
}

unsigned GroupCommitter::ThreadsWaitingAwake(const std::vector<std::unique_ptr<StoreSession>>& writers) {
    unsigned threads = !writers.empty() && WriterWaitsAwake(writers.size(), *writers.front()) ? 1 : 0;
    for (const auto& session : writers)
        if (session->NeedsFlush()) threads += kFlushersPerLane;
    return threads;
}

GroupCommitter::GroupCommitter(std::vector<std::unique_ptr<StoreSession>> writers, size_t maxGroup, Metrics* metrics)
    : maxGroup_(std::max<size_t>(1, maxGroup)), metrics_(metrics) {
    for (auto& session : writers) {
        auto lane = std::make_unique<Lane>();
        lane->session = std::move(session);
        lanes_.push_back(std::move(lane));
    }
    for (auto& lane : lanes_) {
        Lane* l = lane.get();
        l->writer = std::thread([this, l] { RunWriter(*l); });
        if (l->session->NeedsFlush())
            for (int i = 0; i < kFlushersPerLane; ++i) l->flushers.emplace_back([this, l] { RunFlusher(*l); });
    }
}

GroupCommitter::~GroupCommitter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    for (auto& lane : lanes_) lane->wake.notify_all();
    for (auto& lane : lanes_) {
        lane->writer.join();
        for (auto& f : lane->flushers) f.join();
    }
}

void GroupCommitter::Submit(Write write, Done done) {
    {
        std::lock_guard lock(mutex_);
        if (!stopping_ && !lanes_.empty()) {
            Lane& lane = *lanes_[LaneOf(LockOrder(write), lanes_.size())];
            lane.queue.push_back(Job{std::move(write), std::move(done)});
            lane.hasQueued.store(true, std::memory_order_release);
            if (metrics_) metrics_->WritesQueued(1);
            lane.wake.notify_one();
            return;
        }
    }
    done(false);
}

void GroupCommitter::RunWriter(Lane& lane) {
    NameThisThread("zs-writer");
    std::vector<Job> group;
    while (TakeGroup(lane, group)) {
        auto started = std::chrono::steady_clock::now();
        Commit(*lane.session, group);
        if (metrics_) metrics_->CommitTook(SecondsSince(started));
        if (!lane.session->NeedsFlush()) {
            for (Job& job : group) job.done(job.committed);
        } else {
            std::lock_guard lock(lane.mutex);
            std::move(group.begin(), group.end(), std::back_inserter(lane.unflushed));
            lane.hasUnflushed.store(true, std::memory_order_release);
            lane.committed.notify_one();
        }
        group.clear();
    }
    std::lock_guard lock(lane.mutex);
    lane.writerDone = true;
    lane.committed.notify_all();
}

void GroupCommitter::RunFlusher(Lane& lane) {
    NameThisThread("zs-flusher");
    while (true) {
        Batch mine;
        AwaitAwake(lane.hasUnflushed);
        {
            std::unique_lock lock(lane.mutex);
            lane.committed.wait(lock, [&] { return lane.writerDone || !lane.unflushed.empty(); });
            if (lane.unflushed.empty()) return;  // the writer has stopped and all is flushed
            mine.order = ++lane.batchesTaken;
            mine.jobs.swap(lane.unflushed);
            lane.hasUnflushed.store(false, std::memory_order_relaxed);
            lane.syncing.push_back(&mine);
        }
        // One sync covers every group committed before it started.
        auto started = std::chrono::steady_clock::now();
        bool durable = lane.session->Flush();
        if (metrics_) metrics_->FlushTook(SecondsSince(started));
        std::vector<Job> released = FinishSync(lane, mine, durable);
        if (!durable && !released.empty()) {
            LogProblem("storage: commits could not be made durable; their requests failed");
            CountFailure(DatabaseFailure::Flush);
        }
        for (Job& job : released) job.done(job.committed && durable);
    }
}

std::vector<GroupCommitter::Job> GroupCommitter::FinishSync(Lane& lane, Batch& mine, bool durable) {
    std::vector<Job> released;
    std::lock_guard lock(lane.mutex);
    std::erase(lane.syncing, &mine);
    // A sync held up on the disk need not hold up its requests once a later one has made their
    // commits durable too: that one takes them over.
    if (durable) {
        for (Batch* earlier : lane.syncing) {
            if (earlier->order > mine.order) continue;
            std::move(earlier->jobs.begin(), earlier->jobs.end(), std::back_inserter(released));
            earlier->jobs.clear();
        }
    }
    std::move(mine.jobs.begin(), mine.jobs.end(), std::back_inserter(released));
    return released;
}

bool GroupCommitter::TakeGroup(Lane& lane, std::vector<Job>& group) {
    if (WriterWaitsAwake(lanes_.size(), *lane.session)) AwaitAwake(lane.hasQueued);
    std::unique_lock lock(mutex_);
    lane.wake.wait(lock, [&] { return stopping_ || !lane.queue.empty(); });
    if (lane.queue.empty()) return false;  // stopping, and everything queued is written
    while (!lane.queue.empty() && group.size() < maxGroup_) {
        group.push_back(std::move(lane.queue.front()));
        lane.queue.pop_front();
    }
    if (lane.queue.empty()) lane.hasQueued.store(false, std::memory_order_relaxed);
    if (metrics_) metrics_->WritesQueued(-static_cast<int64_t>(group.size()));
    return true;
}

void GroupCommitter::Commit(StoreSession& session, std::vector<Job>& group) {
    std::vector<const Write*> writes;
    writes.reserve(group.size());
    for (const Job& job : group) writes.push_back(&job.write);
    std::stable_sort(writes.begin(), writes.end(),
                     [](const Write* a, const Write* b) { return LockOrder(*a) < LockOrder(*b); });
    if (session.ApplyAll(writes)) {
        for (Job& job : group) job.committed = true;
        if (metrics_) metrics_->GroupCommitted(group.size());
        return;
    }
    if (group.size() == 1) {
        LogProblem(session.LastError());
        CountFailure(DatabaseFailure::Write);
        return;
    }
    // One bad write must not sink the others: retry each alone.
    for (Job& job : group) {
        const Write* one[] = {&job.write};
        job.committed = session.ApplyAll(one);
        if (job.committed && metrics_) metrics_->GroupCommitted(1);
        if (!job.committed) {
            LogProblem(session.LastError());
            CountFailure(DatabaseFailure::Write);
        }
    }
}

}  // namespace zentara::server
