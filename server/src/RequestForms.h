// Reading the three forms into records, with the rules every field must pass.
#pragma once

#include "FormFields.h"
#include "Records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zentara::server {

constexpr size_t kMaxPlayerIdBytes = 64;
constexpr size_t kMaxUserNameChars = 64;

/// An application's analytics table names, as the game sends them ("Zentara", "ZentaraPlayers").
struct AppTables {
    std::string events;
    std::string players;
};

/// "_playerid", "_username", "_profileid" of updateuser.php and getuser.php. Nullopt when refused:
/// a missing, empty or over-long id, an over-long name, a profile id that is not a 32-bit
/// integer, or any text that is not UTF-8 or holds a NUL byte.
std::optional<PlayerUpdate> ReadPlayerForm(const FormFields& fields, int64_t nowMs);

/// Why an analytics form was refused.
struct FormRefusal {
    std::string reason;
};

/// The five analytics fields. The table pair must be one of `apps`; the player fields follow the
/// rules above and the event must be a non-empty text.
std::variant<AnalyticsEvent, FormRefusal> ReadAnalyticsForm(const FormFields& fields,
                                                            const std::vector<AppTables>& apps, int64_t nowMs);

}  // namespace zentara::server
