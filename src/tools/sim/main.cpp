// zentara-sim: plays career levels (terrace and arena) or multiplayer matches headless with autoplay and prints a
// table per level plus the simulated frames per second. Designers balance the robot kinds with it.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
#include "tools/sim/BalanceReport.h"
#include "tools/sim/ProgressLine.h"
#include "tools/sim/Simulator.h"

namespace {

std::string MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zentara-sim-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// 1 when the file was asked for and could not be written.
int Save(const std::string& path, const std::string& text) {
    if (path.empty()) return 0;
    const std::string error = zentara::sim::WriteFile(path, text);
    if (!error.empty()) platform::Log::Error(error);
    return error.empty() ? 0 : 1;
}

// Every player's table, then the files asked for; 1 when a file could not be written.
int Simulate(const zentara::sim::SimOptions& options, const std::string& dir) {
    using namespace zentara::sim;
    // A file that cannot be written is refused before the games, not after them.
    if (Save(options.csvPath, "") + Save(options.plotPath, "") > 0) return 2;
    Simulator sim(options, dir);
    const long levels = static_cast<long>(options.lastLevel) - options.firstLevel + 1;
    const long players = static_cast<long>(options.players.size());
    ProgressLine progress(static_cast<int>(std::min<long>(levels * players, INT_MAX)), levels * players * options.runs);
    std::vector<LevelRow> rows;
    for (zentara::AutoplayPlayer player : options.players) {
        std::cout << TableTitle(player) << '\n' << TableHeader() << '\n';
        for (int level = options.firstLevel;; ++level) {
            rows.push_back(sim.PlayLevel(level, player, [&] { progress.RunDone(sim.framesPlayed()); }));
            progress.LevelDone();
            progress.Clear();
            std::cout << TableLine(rows.back()) << '\n' << std::flush;
            if (level == options.lastLevel) break;  // not level <= last: the last may be the largest int
        }
    }
    const double fps = sim.frameSeconds() > 0 ? sim.framesPlayed() / sim.frameSeconds() : 0;
    std::printf("simulated %ld frames in %.2f s: %.0f frames per second\n", sim.framesPlayed(), sim.frameSeconds(), fps);
    return Save(options.csvPath, BalanceCsv(rows)) + Save(options.plotPath, BalanceSvg(rows)) > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetProgram("zentara-sim");
    std::vector<std::string> args(argv + 1, argv + argc);
    if (auto error = platform::Settings::Init(args)) {
        platform::Log::Error(*error);
        return 2;
    }
    const auto parsed = zentara::sim::ParseSimOptions(args);
    if (!parsed.ok()) {
        platform::Log::Error(parsed.error);
        return 2;
    }
    if (parsed.options.help) {
        std::cout << zentara::sim::SimUsage();
        return 0;
    }
    const std::string dir = MakeTempDir();
    if (dir.empty()) {
        platform::Log::Error("cannot make a temporary data directory");
        return 1;
    }
    const int status = Simulate(parsed.options, dir);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return status;
}
