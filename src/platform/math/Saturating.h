// Integer arithmetic that stops at the ends of the type instead of overflowing. For counters
// that come from outside (stored records, flags): a value at the maximum stays there.
#pragma once

#include <concepts>
#include <limits>
#include <optional>

namespace platform {

/// a + b, held at the largest or smallest value of T when the sum lies beyond it.
template <std::integral T>
constexpr T SaturatingAdd(T a, T b) {
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

/// later - earlier, or nothing when the difference does not fit in T.
template <std::integral T>
constexpr std::optional<T> CheckedDifference(T later, T earlier) {
    T difference{};
    if (__builtin_sub_overflow(later, earlier, &difference)) return std::nullopt;
    return difference;
}

}  // namespace platform
