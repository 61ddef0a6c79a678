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

    struct Draw {
        std::optional<Opponent> opponent;  // nullopt when there is nobody (no recent player, empty roster)
        bool refreshRequester = false;     // the requester is a known player whose last-seen time is due to move on
    };
    /// Never the requester. Throws StoreError when the database fails.
    Draw OpponentFor(std::string_view requesterId, int64_t nowMs);

private:
    std::optional<Opponent> FromRoster(std::string_view requesterId);

    SessionPool& readers_;
    std::vector<RosterEntry> roster_;
    std::chrono::milliseconds recentWindow_;
};

}  // namespace zentara::server
