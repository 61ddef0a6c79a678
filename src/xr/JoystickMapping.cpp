/*
 * Turns the three tables into one line of text and back. Reading splits the text at the
 * semicolons, then parses each part straight into the entry its position names, so the mapping is
 * changed in place and failed positions are collected rather than stopping the read.
 */
#include "xr/JoystickMapping.h"

#include <cctype>
#include <cmath>
#include <string_view>
#include <type_traits>

#include "platform/math/WholeNumber.h"

namespace Quorin::XR {
namespace {

// A closing separator yields a last empty part: "1;2;" gives "1", "2" and "".
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(';', start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    return s;
}

template <class T>
bool Parse(std::string_view text, T& out) {
    // Parsing into a local first leaves out unchanged on failure, which is what lets a bad part
    // keep its entry.
    T value{};
    if (!platform::ParseWholeNumber(Trimmed(text), value)) return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return false;
    }
    out = value;
    return true;
}

}  // namespace

std::string JoystickMapping::Text() const {
    std::string text;
    for (int v : buttons) text += std::to_string(v) + ";";
    for (int v : axes) text += std::to_string(v) + ";";
    for (float v : signs) text += std::to_string(static_cast<int>(v)) + ";";
    return text;
}

std::vector<int> JoystickMapping::Read(const std::string& text) {
    std::vector<std::string> parts = Split(text);
    // Only one empty tail goes, and never the sole part, so an empty text still counts as one
    // part.
    if (parts.size() > 1 && parts.back().empty()) parts.pop_back();
    std::vector<int> bad;
    const int n = static_cast<int>(parts.size());
    for (int i = 0; i < kCount && i < n; ++i)
        if (!Parse(parts[i], buttons[i])) bad.push_back(i);
    for (int i = 0; i < kCount && kCount + i < n; ++i)
        if (!Parse(parts[kCount + i], axes[i])) bad.push_back(kCount + i);
    // Position 45 is signs[5], since 45 - 40 = 5.
    for (int i = 0; i < kCount && 2 * kCount + i < n; ++i)
        if (!Parse(parts[2 * kCount + i], signs[i])) bad.push_back(2 * kCount + i);
    return bad;
}

}  // namespace Quorin::XR
