// Base64 in the standard alphabet with '=' padding and no line breaks (OpenSSL EVP).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::Base64 {

std::string Encode(std::string_view bytes);
/// The bytes, or nothing when `text` is not Base64. Spaces, tabs and line breaks are skipped;
/// anything else outside the alphabet, a wrong length or misplaced padding is refused.
std::optional<std::string> Decode(std::string_view text);

}  // namespace platform::Base64
