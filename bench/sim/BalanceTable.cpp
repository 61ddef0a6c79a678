// The balance a person meets: plays career levels 1-20 ten times each with the human and the
// perfect autoplay players, prints both tables (as zentara-sim does) and checks the human's
// against the targets the levels are tuned for:
//   - levels 1-5 won in at least 9 runs of 10, levels 6-20 in at least 6 of 10;
//   - the win rate falls smoothly: no level's differs from the next one's by more than 0.3.
// Exits 1 when a target is missed. Levels beyond 20 are not tuned to a target: their jumps
// are listed as notes (the picture of --plot shows them best). Any zentara-sim flag may follow and overrides the defaults
// (e.g. --levels 1-30 --plot balance.svg).
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "tools/sim/BalanceReport.h"
#include "tools/sim/SimRun.h"

using namespace zentara;
using namespace zentara::sim;

namespace {

constexpr double kMostStep = 0.3;
constexpr int kLastTuned = 20;

double LeastRate(int level) {
    if (level <= 5) return 0.9;
    if (level <= 20) return 0.6;
    return 0;  // beyond the tuned levels only the smoothness counts
}

struct Findings {
    std::vector<std::string> misses, notes;
};

Findings Check(const std::vector<LevelRow>& rows) {
    Findings found;
    const LevelRow* previous = nullptr;
    for (const LevelRow& row : rows) {
        if (row.player != AutoplayPlayer::human) continue;
        char text[160];
        if (WinRate(row) < LeastRate(row.level)) {
            std::snprintf(text, sizeof text, "level %d: won %d of %d, below %.0f%%", row.level, row.wins, row.runs,
                          LeastRate(row.level) * 100);
            found.misses.push_back(text);
        }
        if (previous && std::fabs(WinRate(row) - WinRate(*previous)) > kMostStep) {
            std::snprintf(text, sizeof text, "levels %d-%d: the win rate jumps from %.0f%% to %.0f%%", previous->level,
                          row.level, WinRate(*previous) * 100, WinRate(row) * 100);
            (row.level <= kLastTuned ? found.misses : found.notes).push_back(text);
        }
        previous = &row;
    }
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetProgram("bench_balance");
    std::vector<std::string> args{"--levels", "1-20", "--runs", "10", "--player", "both"};
    args.insert(args.end(), argv + 1, argv + argc);
    const ParsedSimOptions parsed = ParseSimOptions(args);
    if (!parsed.ok() || parsed.options.help) {
        if (!parsed.ok()) platform::Log::Error(parsed.error);
        std::cout << SimUsage();
        return parsed.ok() ? 0 : 2;
    }
    std::string dir = (std::filesystem::temp_directory_path() / "zentara-balance-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        platform::Log::Error("cannot make a temporary data directory");
        return 1;
    }
    std::vector<LevelRow> rows;
    const int status = RunSimulation(parsed.options, dir, std::cout, &rows);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (status != 0) return status;
    const Findings found = Check(rows);
    for (const std::string& note : found.notes) std::cout << "beyond the tuned levels: " << note << '\n';
    for (const std::string& miss : found.misses) std::cout << "missed: " << miss << '\n';
    std::cout << (found.misses.empty() ? "balance targets met\n" : "balance targets missed\n");
    return found.misses.empty() ? 0 : 1;
}
