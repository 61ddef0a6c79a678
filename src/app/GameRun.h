// Running the game from its command line: the save prepared from the options, then frames until
// the run is back home after a game, the app quits or --frames have run. The backend decides how
// a frame is shown; headless, events and results are printed as they happen.
#pragma once

#include <iosfwd>
#include <string>

#include "app/GameOptions.h"
#include "content/GameSession.h"

namespace platform {
class Backend;
}

namespace zentara {

/// The session the options ask for (the preferences store must be open).
GameSetup SetupFrom(const GameOptions& options);

/// Exit codes of a run besides 0 and 2 (a bad command line): the autoplay gave up on the game
/// server, or progress could not be stored by the end of the run.
inline constexpr int kExitGaveUp = 3;
inline constexpr int kExitNotSaved = 4;

/// Plays frames with `backend` until the home scene follows a game, the app quits, the autoplay
/// gives up ("result: gave up: why") or the frame limit. `frameSeconds` is the frame time the
/// autoplay plans for. Returns the exit code.
int RunGame(const GameOptions& options, platform::Backend& backend, float frameSeconds, std::ostream& out);

/// The run's last save point: progress whose write did not land is written once more. Returns
/// `code`, or kExitNotSaved in place of 0 when the progress still could not be stored (one error
/// line says so).
int EndRun(GameSession& session, int code);

/// The last line of a run whose autoplay gave up: "result: gave up: why".
std::string GaveUpLine(const std::string& why);

/// One line per game end: "result: win level=2 score=37" (multiplayer: "result: win multiplayer score=37"),
/// with " save=failed" after it when the game's progress could not be stored.
std::string ResultLine(const GameResult& result);

}  // namespace zentara
