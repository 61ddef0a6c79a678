// An SDK event: handlers attached under an owner key and detached by it, raised on the main thread.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    /// Attaches `handler`; `owner` is the key that Remove takes (usually the caller's this).
    void Add(const void* owner, Handler handler) { handlers_.push_back({owner, std::move(handler)}); }
    /// Detaches every handler attached under `owner`.
    void Remove(const void* owner) {
        std::erase_if(handlers_, [owner](const Entry& e) { return e.owner == owner; });
    }
    int count() const { return static_cast<int>(handlers_.size()); }

    /// Calls the handlers attached now; a handler may detach itself (or others) while it runs.
    void Raise(Args... args) {
        const auto snapshot = handlers_;
        for (const Entry& e : snapshot) e.handler(args...);
    }

private:
    struct Entry {
        const void* owner;
        Handler handler;
    };
    std::vector<Entry> handlers_;
};

}  // namespace platform
