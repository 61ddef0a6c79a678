// The game's own command-line flags (the settings flags --data-dir, --settings and --set are
// taken out by platform::Settings::Init before these are parsed).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/ViewChoice.h"

namespace zentara {

struct GameOptions {
    bool headless = false;
    bool autoplay = false;
    bool help = false;
    int scene = 0;                        ///< build index loaded first
    std::optional<int> level;             ///< career level written to the save before the game
    std::optional<int> mode;              ///< 0 career, 1 multiplayer
    std::optional<ViewChoice> view;
    std::optional<std::uint64_t> seed;
    std::optional<long> frames;           ///< stop after this many frames
    bool fullscreen = false;              ///< the window covers the screen (F11 toggles)
    std::string screenshot;               ///< PNG of the last drawn frame, written when the run ends
    std::string record;                   ///< write the run's replay here
    std::string replay;                   ///< play this replay back instead of a new game
};

struct ParsedOptions {
    GameOptions options;
    std::string error;                    ///< empty when the arguments were all understood
    bool ok() const { return error.empty(); }
};

/// Reads the flags (program name excluded). Accepts "--flag value" and "--flag=value".
ParsedOptions ParseGameOptions(const std::vector<std::string>& args);
/// The text printed by --help.
std::string GameUsage();

}  // namespace zentara
