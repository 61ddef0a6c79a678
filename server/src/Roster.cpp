/*
 * Supplies the computer opponents, either from a built-in list or from a text file. LoadRoster
 * turns each useful line into an entry or throws, and RosterOpponent makes an opponent record out
 * of one entry.
 */
#include "Roster.h"

#include <charconv>
#include <fstream>
#include <stdexcept>

namespace zentara::server {

std::vector<RosterEntry> DefaultRoster() {
    return {
        {"Nova", 0},      {"Kestrel", 1},  {"Orbit", 2},   {"Vexa", 3},     {"Titan", 4},
        {"Rook", 5},      {"Mira", 6},     {"Bolt", 7},    {"Sable", 8},    {"Quill", 9},
        {"Drift", 10},    {"Ember", 11},   {"Zed", 12},    {"Lumen", 13},   {"Onyx", -1},
        {"Pixel", -1},
    };
}

std::vector<RosterEntry> LoadRoster(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read the roster file " + path);
    std::vector<RosterEntry> roster;
    std::string line;
    // Skipped lines are counted too, so the number in an error is the line's real place in the
    // file.
    for (int number = 1; std::getline(file, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        RosterEntry entry;
        auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), entry.flagIndex);
        // For "7 Nova Prime" the number ends at 1, so the name starts at 2 and keeps its inner
        // space; "7" alone or "7 " throws.
        size_t nameStart = static_cast<size_t>(end - line.data());
        if (error != std::errc() || nameStart >= line.size() || line[nameStart] != ' ' ||
            nameStart + 1 >= line.size())
            throw std::runtime_error(path + ":" + std::to_string(number) + ": expected \"FLAGINDEX NAME\"");
        entry.name = line.substr(nameStart + 1);
        roster.push_back(std::move(entry));
    }
    return roster;
}

Opponent RosterOpponent(const std::vector<RosterEntry>& roster, size_t index) {
    Opponent opponent;
    opponent.playerId = "roster-" + std::to_string(index + 1);
    // at() throws std::out_of_range for an index past the roster's end.
    opponent.userName = roster.at(index).name;
    opponent.profileId = roster.at(index).flagIndex;
    return opponent;
}

}  // namespace zentara::server
