// Draws the opponent for getuser.php: a random other player seen lately, else a computer
// opponent from the roster, so a lone player is always matched while the roster is on.
#pragma once

#include "Roster.h"
#include "SessionPool.h"

#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

namespace zentara::server {

class Matchmaker {
public:
    Matchmaker(SessionPool& readers, std::vector<RosterEntry> roster, std::chrono::milliseconds recentWindow);

    /// Never the requester. Nullopt when there is nobody (no recent player, empty roster).
    /// Throws StoreError when the database fails.
    std::optional<Opponent> OpponentFor(std::string_view requesterId, int64_t nowMs);

private:
    std::optional<Opponent> FromRoster(std::string_view requesterId);

    SessionPool& readers_;
    std::vector<RosterEntry> roster_;
    std::chrono::milliseconds recentWindow_;
};

}  // namespace zentara::server
