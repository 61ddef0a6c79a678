// The base of everything a Ref can point at: scene objects and components.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

namespace detail {
/// Shared between an object and every Ref to it; cleared when the object is destroyed.
struct Liveness {
    bool alive = true;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique for the run; never reused.
    std::int64_t GetInstanceID() const { return id_; }
    /// False once the object has been destroyed (at the end of the frame of its Destroy).
    bool alive() const { return liveness_->alive; }
    const std::shared_ptr<detail::Liveness>& liveness() const { return liveness_; }

protected:
    void MarkDead() { liveness_->alive = false; }

private:
    std::shared_ptr<detail::Liveness> liveness_;
    std::int64_t id_;
};

}  // namespace platform
