#include "tools/sim/SimRun.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>

#include "platform/log/Log.h"
#include "tools/sim/BalanceReport.h"
#include "tools/sim/ProgressLine.h"

namespace zentara::sim {
namespace {

// 1 when the file was asked for and could not be written.
int Save(const std::string& path, const std::string& text) {
    if (path.empty()) return 0;
    const std::string error = WriteFile(path, text);
    if (!error.empty()) platform::Log::Error(error);
    return error.empty() ? 0 : 1;
}

bool CanWrite(const std::string& path) { return static_cast<bool>(std::ofstream(path, std::ios::app)); }

}  // namespace

int RunSimulation(const SimOptions& options, const std::string& dataDir, std::ostream& out, std::vector<LevelRow>* rows) {
    // A file that cannot be written is refused before the games, not after them; one that
    // can keeps what it holds until the new figures replace it.
    for (const std::string& path : {options.csvPath, options.plotPath})
        if (!path.empty() && !CanWrite(path)) {
            platform::Log::Error("cannot write " + path);
            return 2;
        }
    Simulator sim(options, dataDir);
    const long levels = static_cast<long>(options.lastLevel) - options.firstLevel + 1;
    const long tables = levels * static_cast<long>(options.players.size());
    ProgressLine progress(static_cast<int>(std::min<long>(tables, INT_MAX)), tables * options.runs);
    std::vector<LevelRow> played;
    for (AutoplayPlayer player : options.players) {
        out << TableTitle(player) << '\n' << TableHeader() << '\n';
        for (int level = options.firstLevel;; ++level) {
            played.push_back(sim.PlayLevel(level, player, [&] { progress.RunDone(sim.framesPlayed()); }));
            progress.LevelDone();
            progress.Clear();
            out << TableLine(played.back()) << '\n' << std::flush;
            if (level == options.lastLevel) break;  // not level <= last: the last may be the largest int
        }
    }
    const double fps = sim.frameSeconds() > 0 ? sim.framesPlayed() / sim.frameSeconds() : 0;
    char summary[160];
    std::snprintf(summary, sizeof summary, "simulated %ld frames in %.2f s: %.0f frames per second\n", sim.framesPlayed(),
                  sim.frameSeconds(), fps);
    out << summary << std::flush;
    const int failed = Save(options.csvPath, BalanceCsv(played)) + Save(options.plotPath, BalanceSvg(played));
    if (rows) *rows = std::move(played);
    return failed > 0 ? 1 : 0;
}

}  // namespace zentara::sim
