/*
 * Picks an opponent in two steps: a database query for a recently seen player, given a random
 * pivot, then a random draw from the roster if that finds nobody.
 */
#include "Matchmaker.h"

#include "Random.h"

namespace zentara::server {

Matchmaker::Matchmaker(SessionPool& readers, std::vector<RosterEntry> roster, std::chrono::milliseconds recentWindow)
    : readers_(readers), roster_(std::move(roster)), recentWindow_(recentWindow) {}

Matchmaker::Draw Matchmaker::OpponentFor(std::string_view requesterId, int64_t nowMs) {
    int64_t pivot = RandomInt64();
    Draw draw;
    {
        SessionPool::Lease session = readers_.Acquire();
        std::optional<int64_t> seen = session->LastSeen(requesterId);
        // An unknown requester has no last-seen time, so the flag stays false; a known one needs a
        // time strictly older than kSeenRefreshMs.
        draw.refreshRequester = seen && *seen < nowMs - kSeenRefreshMs;
        draw.opponent = session->FindRecentPlayer(requesterId, nowMs - recentWindow_.count(), pivot);
    }
    if (!draw.opponent) draw.opponent = FromRoster(requesterId);
    return draw;
}

std::optional<Opponent> Matchmaker::FromRoster(std::string_view requesterId) {
    std::vector<size_t> candidates;
    for (size_t i = 0; i < roster_.size(); ++i)
        if (RosterOpponent(roster_, i).playerId != requesterId) candidates.push_back(i);
    // An empty roster, or one holding only the requester, leaves nothing to index.
    if (candidates.empty()) return std::nullopt;
    return RosterOpponent(roster_, candidates[RandomBelow(candidates.size())]);
}

}  // namespace zentara::server
