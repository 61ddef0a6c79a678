/*
 * Builds the addresses and form fields for server calls from the settings and the saved record.
 * The settings are read on each call, so a changed base address applies from the next one.
 */
#include "online/GameServer.h"

#include "persistence/SaveState.h"
#include "platform/settings/Settings.h"

namespace GameServer {
namespace {

std::string Base(std::string_view key) {
    std::string base = platform::Settings::GetString(key);
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

}  // namespace

// The path must bring its own leading slash, since Base has dropped the trailing ones.
std::string Url(std::string_view path) { return Base("server.baseUrl") + std::string(path); }

platform::FormFields UserForm(const SaveState& state) {
    return {{"_playerid", state.playerID}, {"_username", state.userName}, {"_profileid", std::to_string(state.flagIndex)}};
}

std::string GeolocationUrl() {
    std::string base = Base("geolocation.baseUrl");
    if (base.empty()) base = Base("server.baseUrl");
    return base + "/json";
}

}  // namespace GameServer
