// The simulator's tables in the forms designers read them in: CSV for a spreadsheet and an SVG
// picture, per level, of each player's win rate and median game time, with the terrace levels
// shaded, so that a break in the difficulty curve shows at a glance.
#pragma once

#include <string>
#include <vector>

#include "tools/sim/Simulator.h"

namespace zentara::sim {

/// A row's wins over its runs (undecided games are not wins); 0 without runs.
double WinRate(const LevelRow& row);

/// One header line, then one line per row in the order given.
std::string BalanceCsv(const std::vector<LevelRow>& rows);

/// Two charts over one level axis (win rate above, median seconds below), one line and one
/// point per level for each player.
std::string BalanceSvg(const std::vector<LevelRow>& rows);

/// Writes `text` to `path`; an error message when it could not.
std::string WriteFile(const std::string& path, const std::string& text);

}  // namespace zentara::sim
