/*
 * Works out a two-letter country code from a configured value or the process's locale environment.
 * ServerCountry picks the source, LocaleTerritory cuts the territory out of a locale name, and
 * NormalizeCountry checks and upper-cases it.
 */
#include "Country.h"

#include <cstdlib>

namespace zentara::server {

std::optional<std::string> NormalizeCountry(std::string_view code) {
    if (code.size() != 2) return std::nullopt;
    std::string upper;
    for (char c : code) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return std::nullopt;
        upper += c;
    }
    return upper;
}

std::optional<std::string> LocaleTerritory(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos) return std::nullopt;
    std::string_view territory = locale.substr(underscore + 1);
    // With no '.' or '@', find_first_of gives npos and substr keeps the whole rest. "en_GB.UTF-8"
    // leaves "GB".
    territory = territory.substr(0, territory.find_first_of(".@"));
    return NormalizeCountry(territory);
}

std::string ServerCountry(const std::string& configured) {
    if (!configured.empty()) return configured;
    for (const char* variable : {"LC_ALL", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is set and not empty decides alone: LC_ALL=C has no territory,
        // so the answer is "US" even when LANG names one.
        if (value && *value) return LocaleTerritory(value).value_or("US");
    }
    return "US";
}

}  // namespace zentara::server
