#include "RequestDeadlines.h"

#include "ThreadName.h"

#include <sys/socket.h>

#include <algorithm>

namespace zentara::server {
namespace {

int64_t SteadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

RequestDeadlines::RequestDeadlines(std::chrono::milliseconds deadline) : deadline_(deadline) {
    thread_ = std::thread([this] { Run(); });
}

RequestDeadlines::~RequestDeadlines() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    for (Watch* watch : watches_) delete watch;  // connections the library never reported closed
}

int64_t RequestDeadlines::DueFromNow() const { return SteadyNowNs() + deadline_.count(); }

RequestDeadlines::Watch* RequestDeadlines::Opened(int fd) {
    auto* watch = new Watch;
    watch->fd = fd;
    watch->dueNs.store(DueFromNow(), std::memory_order_relaxed);
    std::lock_guard lock(mutex_);
    watches_.insert(watch);
    return watch;
}

void RequestDeadlines::Closed(Watch* watch) {
    {
        // Once it is out of the set the socket may close and its number be reused: the watching
        // thread only shuts sockets while holding the lock, so it never shuts a stranger's.
        std::lock_guard lock(mutex_);
        watches_.erase(watch);
    }
    delete watch;
}

void RequestDeadlines::Run() {
    NameThisThread("zs-deadlines");
    // Checked a few times per deadline: a late connection is shut at most a fraction late.
    auto every = std::clamp<std::chrono::nanoseconds>(deadline_ / 8, std::chrono::milliseconds(20),
                                                     std::chrono::milliseconds(500));
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, every, [this] { return stopping_; })) ShutLate(SteadyNowNs());
}

void RequestDeadlines::ShutLate(int64_t nowNs) {
    for (Watch* watch : watches_) {
        int64_t due = watch->dueNs.load(std::memory_order_relaxed);
        if (due == 0 || due > nowNs) continue;
        // The library sees the end of the stream and closes the connection in its own thread.
        shutdown(watch->fd, SHUT_RDWR);
        watch->dueNs.store(0, std::memory_order_relaxed);
        expired_.fetch_add(1, std::memory_order_relaxed);
    }
}

}  // namespace zentara::server
