// UTF-8 checks for form fields.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zentara::server {

/// The number of characters (code points) in `text`, or nullopt when it is not well-formed UTF-8
/// (overlong forms, surrogates and code points past U+10FFFF count as malformed).
std::optional<size_t> Utf8Length(std::string_view text);

}  // namespace zentara::server
