// Plays games headless with the autoplay driver, each on a fresh engine and a fresh save at the
// level asked for, and keeps the figures designers balance the enemy kinds with.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "content/GameSession.h"
#include "tools/sim/SimOptions.h"

namespace zentara::sim {

struct RunOutcome {
    bool decided = false;  ///< the game ended before the time limit
    GameResult result;
    long frames = 0;
};

struct LevelRow {
    AutoplayPlayer player = AutoplayPlayer::perfect;
    int level = 0;
    bool terrace = false;
    int runs = 0;
    int wins = 0;
    int undecided = 0;
    double medianSeconds = 0;
    double medianDamage = 0;
    double medianScore = 0;
};

class Simulator {
public:
    /// Opens the preferences store in `dataDir` (fresh saves are made there).
    Simulator(SimOptions options, const std::string& dataDir);
    ~Simulator();

    /// One game of `level` played by `player`; `run` picks its seed (the same for every player).
    RunOutcome Play(int level, int run, AutoplayPlayer player);
    /// Every run of one level, summed up; `afterRun` is told after each game.
    LevelRow PlayLevel(int level, AutoplayPlayer player, const std::function<void()>& afterRun = {});

    /// Career levels that are terrace levels in the chosen view.
    bool IsTerraceLevel(int level) const;

    long framesPlayed() const { return frames_; }
    /// Wall-clock seconds spent inside frames (scene building excluded).
    double frameSeconds() const { return frameSeconds_; }

private:
    SimOptions options_;
    long frames_ = 0;
    double frameSeconds_ = 0;
};

/// The table's title (who played), its header and one line per level.
std::string TableTitle(AutoplayPlayer player);
std::string TableHeader();
std::string TableLine(const LevelRow& row);

}  // namespace zentara::sim
