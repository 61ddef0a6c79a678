// The rows the game server reads and writes, independent of the storage backend.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace zentara::server {

/// A registration or profile update from updateuser.php. Times are milliseconds since 1970 UTC.
struct PlayerUpdate {
    std::string playerId;
    std::string userName;
    int32_t profileId = -1;  // flag index, -1 for none
    int64_t seenMs = 0;
};

/// One analytics event; the table names are kept as column values.
struct AnalyticsEvent {
    std::string eventsTable;   // "_tablename", e.g. "Zentara"
    std::string playersTable;  // "_tablename2", e.g. "ZentaraPlayers"
    std::string playerId;
    std::string userName;
    std::string event;
    int64_t loggedMs = 0;
};

/// A known player was seen again (getuser.php); an unknown id changes nothing.
struct PlayerSeen {
    std::string playerId;
    int64_t seenMs = 0;
};

/// A last-seen time moves on only once it is this old: precise enough for a window of days, and
/// most requests of a player who plays on write nothing.
constexpr int64_t kSeenRefreshMs = 3600 * 1000;

/// Anything the group committer writes. An analytics event also refreshes the last-seen time of
/// a player of the same id.
using Write = std::variant<PlayerUpdate, AnalyticsEvent, PlayerSeen>;

/// The opponent handed to getuser.php: one JSON object of the reply.
struct Opponent {
    std::string playerId;
    int32_t profileId = -1;
    std::string userName;
    int32_t score = 0;
    int32_t matchTime = 0;
    int32_t charUpIndex = 0;
};

}  // namespace zentara::server
