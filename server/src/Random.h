// Random numbers for drawing opponents: one generator per thread, seeded from the system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

namespace zentara::server {

inline std::mt19937_64& RandomGenerator() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

/// Any 64-bit value, all equally likely.
inline int64_t RandomInt64() { return static_cast<int64_t>(RandomGenerator()()); }

/// 0 to count - 1, all equally likely; count must be positive.
inline size_t RandomBelow(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(RandomGenerator()); }

}  // namespace zentara::server
