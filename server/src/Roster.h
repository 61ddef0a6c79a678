// The computer opponents: who a player meets when no other player has been seen lately.
#pragma once

#include "Records.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentara::server {

struct RosterEntry {
    std::string name;
    int32_t flagIndex = -1;  // position in the game's flag list, -1 for none
};

/// The roster shipped with the server.
std::vector<RosterEntry> DefaultRoster();

/// Reads a roster file: one opponent a line, "FLAGINDEX NAME" (the name is the rest of the line),
/// blank lines and lines starting with '#' skipped. Throws std::runtime_error naming the bad line.
std::vector<RosterEntry> LoadRoster(const std::string& path);

/// The opponent record for entry `index` of a roster; its player id is "roster-" + (index + 1).
Opponent RosterOpponent(const std::vector<RosterEntry>& roster, size_t index);

}  // namespace zentara::server
