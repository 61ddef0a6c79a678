// Where the player's data lives: --data-dir (the setting storage.dataDir), else
// $ZENTARA_DATA_DIR, else $XDG_DATA_HOME/zentara, else ~/.local/share/zentara.
#pragma once

#include <optional>
#include <string>

namespace platform::DataDirectory {

/// The directory path; it may not exist yet. Empty only when no rule gives one (no HOME).
std::string Resolve();
/// Creates `dir` and its parents when missing. Returns an error line naming the directory.
std::optional<std::string> Ensure(const std::string& dir);

}  // namespace platform::DataDirectory
