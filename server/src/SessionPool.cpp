/*
 * Lends out store sessions, each to one holder at a time: Acquire blocks while none is idle, until
 * an ending Lease hands its session back through Return.
 */
#include "SessionPool.h"

#include <algorithm>

namespace zentara::server {

SessionPool::SessionPool(Store& store, unsigned size) {
    // A size of 0 still opens one session, or Acquire would wait forever.
    for (unsigned i = 0; i < std::max(1u, size); ++i) idle_.push_back(store.OpenSession());
}

SessionPool::Lease SessionPool::Acquire() {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [this] { return !idle_.empty(); });
    auto session = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(session));
}

void SessionPool::Return(std::unique_ptr<StoreSession> session) {
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(session));
    }
    freed_.notify_one();
}

}  // namespace zentara::server
