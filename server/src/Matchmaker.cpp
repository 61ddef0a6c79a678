#include "Matchmaker.h"

#include "Random.h"

namespace zentara::server {

Matchmaker::Matchmaker(SessionPool& readers, std::vector<RosterEntry> roster, std::chrono::milliseconds recentWindow)
    : readers_(readers), roster_(std::move(roster)), recentWindow_(recentWindow) {}

std::optional<Opponent> Matchmaker::OpponentFor(std::string_view requesterId, int64_t nowMs) {
    int64_t pivot = RandomInt64();
    std::optional<Opponent> player =
        readers_.Acquire()->FindRecentPlayer(requesterId, nowMs - recentWindow_.count(), pivot);
    if (player) return player;
    return FromRoster(requesterId);
}

std::optional<Opponent> Matchmaker::FromRoster(std::string_view requesterId) {
    std::vector<size_t> candidates;
    for (size_t i = 0; i < roster_.size(); ++i)
        if (RosterOpponent(roster_, i).playerId != requesterId) candidates.push_back(i);
    if (candidates.empty()) return std::nullopt;
    return RosterOpponent(roster_, candidates[RandomBelow(candidates.size())]);
}

}  // namespace zentara::server
