// One run of zentara-sim: every player's table on `out`, the rows kept for the CSV and the
// picture, and the progress line on a terminal.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/sim/Simulator.h"

namespace zentara::sim {

/// Plays the levels of `options` for each of its players in turn, with fresh saves in
/// `dataDir`, prints the tables and the frame rate, and writes the files asked for. Returns the
/// program's exit status: 0, 1 when a file could not be written after the games, 2 when one
/// cannot be written at all (found before any game is played). `rows` receives every row.
int RunSimulation(const SimOptions& options, const std::string& dataDir, std::ostream& out,
                  std::vector<LevelRow>* rows = nullptr);

}  // namespace zentara::sim
