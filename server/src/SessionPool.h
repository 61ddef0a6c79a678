// A fixed set of reading sessions shared by the HTTP worker threads.
#pragma once

#include "Store.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace zentara::server {

class SessionPool {
public:
    /// Opens `size` sessions of `store` at once (so a bad database fails at start). Throws StoreError.
    SessionPool(Store& store, unsigned size);

    /// A session lent to one thread; it goes back to the pool when the lease ends.
    class Lease {
    public:
        Lease(SessionPool& pool, std::unique_ptr<StoreSession> session) : pool_(&pool), session_(std::move(session)) {}
        Lease(Lease&&) = default;
        ~Lease() {
            if (session_) pool_->Return(std::move(session_));
        }
        StoreSession* operator->() const { return session_.get(); }

    private:
        SessionPool* pool_;
        std::unique_ptr<StoreSession> session_;
    };

    /// Waits until a session is free.
    Lease Acquire();

private:
    void Return(std::unique_ptr<StoreSession> session);

    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<StoreSession>> idle_;
};

}  // namespace zentara::server
