// What every fuzz target shares. A target defines LLVMFuzzerTestOneInput; in a clang build with
// ZENTARA_FUZZ it is a libFuzzer program (scripts/fuzz), elsewhere ReplayMain.cpp turns it into a
// program that feeds it every file of its seed corpus (a ctest in both normal builds).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// A property the code under test must keep; a broken one stops the run as a finding.
inline void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: broken: %s\n", what);
    std::abort();
}

}  // namespace fuzz
