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

/// Anything the group committer writes.
using Write = std::variant<PlayerUpdate, AnalyticsEvent>;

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
