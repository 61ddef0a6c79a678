#include "Matchmaker.h"

#include <random>

namespace zentara::server {
namespace {

std::mt19937_64& Generator() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

}  // namespace

Matchmaker::Matchmaker(SessionPool& readers, std::vector<RosterEntry> roster, std::chrono::milliseconds recentWindow)
    : readers_(readers), roster_(std::move(roster)), recentWindow_(recentWindow) {}

std::optional<Opponent> Matchmaker::OpponentFor(std::string_view requesterId, int64_t nowMs) {
    auto pivot = static_cast<int64_t>(Generator()());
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
    std::uniform_int_distribution<size_t> pick(0, candidates.size() - 1);
    return RosterOpponent(roster_, candidates[pick(Generator())]);
}

}  // namespace zentara::server
