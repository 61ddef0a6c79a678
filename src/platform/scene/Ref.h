// Ref<T>: the weak handle every component uses to point at another object or component.
// It reads as null once its target is destroyed; going through a null Ref stops the program
// with a message that names the type, never undefined behaviour.
#pragma once

#include <memory>
#include <type_traits>

#include "platform/scene/Fatal.h"
#include "platform/scene/Object.h"

namespace platform {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), liveness_(target ? target->liveness() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : target_(other.get()), liveness_(other.get() ? other->liveness() : nullptr) {}

    /// The target, or nullptr when unset or destroyed.
    T* get() const { return liveness_ && liveness_->alive ? target_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    void reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T& Checked() const {
        T* p = get();
        if (!p) Fatal("read through a null Ref<" + TypeName(typeid(T)) + ">: its target was never set or has been destroyed");
        return *p;
    }

    T* target_ = nullptr;
    std::shared_ptr<detail::Liveness> liveness_;
};

/// A Ref to a component of type T found by dynamic type, or null.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.get()));
}

}  // namespace platform
