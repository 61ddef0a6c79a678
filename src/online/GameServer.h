// The game server as the profile and the lobby reach it: its base address (the setting
// server.baseUrl; the game fills it with the embedded server's when it starts one), the two user
// endpoints and their form, and the geolocation service's address.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/net/Http.h"

class SaveState;

namespace GameServer {

inline constexpr std::string_view updateUserPath = "/databasemanager/database01/grimbal/updateuser.php";
inline constexpr std::string_view getUserPath = "/databasemanager/database01/grimbal/getuser.php";

/// The longest user name the server registers, in characters (code points).
inline constexpr std::size_t maxUserNameChars = 64;

/// A user name from the server as the game may show and store it: cut to maxUserNameChars,
/// without control characters (C0, DEL, C1) or bytes that are not UTF-8.
std::string PlainUserName(std::string_view name);

/// The server's base address (trailing slashes dropped) followed by `path`.
std::string Url(std::string_view path);
/// "_playerid", "_username", "_profileid" from the record, in that order.
platform::FormFields UserForm(const SaveState& state);
/// GET address of the geolocation lookup: geolocation.baseUrl, else the game server, + "/json".
std::string GeolocationUrl();

}  // namespace GameServer
