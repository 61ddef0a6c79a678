// A number read from a whole text: a flag's value, a field of a stored line. The text is the
// number and nothing else, so "12abc", "" and a value beyond the type are refused rather than
// read as a part of it or cut down to another value.
#pragma once

#include <charconv>
#include <string_view>
#include <system_error>

namespace platform {

/// True, with `out` set, when every character of `text` belongs to one number of type T (in the
/// C locale, as `std::from_chars` reads it: no sign '+', no white space, no "0x"); else false,
/// with `out` untouched. Floating-point types also read "nan" and "inf": a caller that needs a
/// finite value checks that on its own.
template <class T>
bool ParseWholeNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return false;
    out = value;
    return true;
}

}  // namespace platform
