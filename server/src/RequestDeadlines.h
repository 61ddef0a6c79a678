// A whole-request deadline for every connection: from its start, or from the reply to its last
// request, the next request must arrive whole (headers and body) within the deadline, or the
// connection is shut. The library's idle timeout alone lets a client that trickles a byte every
// few seconds keep a connection for ever.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace zentara::server {

class RequestDeadlines {
public:
    /// A connection being watched. Its owner keeps the pointer from Opened to Closed.
    struct Watch {
        int fd = -1;
        std::atomic<int64_t> dueNs{0};  // steady-clock time the request is due by; 0 while it is answered
    };

    explicit RequestDeadlines(std::chrono::milliseconds deadline);
    /// Stops the watching thread.
    ~RequestDeadlines();
    RequestDeadlines(const RequestDeadlines&) = delete;
    RequestDeadlines& operator=(const RequestDeadlines&) = delete;

    /// A new connection on socket `fd`: its first request is due within the deadline.
    Watch* Opened(int fd);
    /// Its request is read whole: no deadline while it is answered.
    static void Received(Watch* watch) { watch->dueNs.store(0, std::memory_order_relaxed); }
    /// Its reply went out: the next request is due within the deadline.
    void Answered(Watch* watch) const { watch->dueNs.store(DueFromNow(), std::memory_order_relaxed); }
    /// The connection is closing; `watch` is gone. Must come before its socket is closed.
    void Closed(Watch* watch);

    /// Connections shut for missing their deadline so far.
    uint64_t Expired() const { return expired_.load(std::memory_order_relaxed); }

private:
    int64_t DueFromNow() const;
    void Run();
    void ShutLate(int64_t nowNs);

    const std::chrono::nanoseconds deadline_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::unordered_set<Watch*> watches_;
    std::atomic<uint64_t> expired_{0};
    std::thread thread_;
};

}  // namespace zentara::server
