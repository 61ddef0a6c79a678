// The country code GET /json reports: for clients on the same machine, where locating the caller
// by IP address means nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zentara::server {

/// The territory of a locale name ("en_GB.UTF-8" -> "GB"), or nullopt when it names none.
std::optional<std::string> LocaleTerritory(std::string_view locale);

/// `configured` when set, else the territory of LC_ALL, else of LANG, else "US".
std::string ServerCountry(const std::string& configured);

/// A two-letter code in upper case, or nullopt when `code` is not two ASCII letters.
std::optional<std::string> NormalizeCountry(std::string_view code);

}  // namespace zentara::server
