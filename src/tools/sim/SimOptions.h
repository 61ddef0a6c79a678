// zentara-sim's command line: --levels A-B --runs N [--mode career|multiplayer] [--seed S]
// [--view normal|gyro|vr|ar|av] [--max-seconds T] [--player perfect|human|both] [--plot FILE.svg]
// [--csv FILE].
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/ViewChoice.h"
#include "content/autoplay/Autoplay.h"

namespace zentara::sim {

struct SimOptions {
    int firstLevel = 2;
    int lastLevel = 2;
    int runs = 1;
    int mode = 0;  // 0 career, 1 multiplayer
    std::uint64_t seed = 1;
    ViewChoice view = ViewChoice::normal;
    double maxSeconds = 600;  // game time before a run is given up as undecided
    float health = 0;         // the armour's full health written to the save; 0 keeps the starting armour
    std::vector<AutoplayPlayer> players{AutoplayPlayer::perfect};  // one table each, in this order
    std::string plotPath;     // an SVG picture of the tables; empty: none
    std::string csvPath;      // the tables as CSV; empty: none
    bool verbose = false;     // one line per game as well
    bool help = false;
};

struct ParsedSimOptions {
    SimOptions options;
    std::string error;
    bool ok() const { return error.empty(); }
};

ParsedSimOptions ParseSimOptions(const std::vector<std::string>& args);
std::string SimUsage();

}  // namespace zentara::sim
