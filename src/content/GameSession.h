// One run of the game as the executable, the simulator and the end-to-end tests drive it: the
// save prepared as the menus would leave it, the first scene loaded, the autoplay input fed
// before each frame (the menus' clicks in the menu scenes, aiming in a game), and each game's
// result and the return to the home scene noticed after it.
//
//   GameSession session(setup);
//   while (!session.menuReached()) { session.BeforeFrame(dt); MainLoop::RunFrame(backend); session.AfterFrame(); }
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/ViewChoice.h"
#include "content/autoplay/Autoplay.h"
#include "content/autoplay/MenuAutoplay.h"
#include "platform/scene/Ref.h"

class GameController;

namespace zentara {

struct GameSetup {
    int scene = Scenes::kGame;
    std::optional<int> level;  ///< career level written to the save
    std::optional<int> mode;   ///< 0 career, 1 multiplayer
    std::optional<ViewChoice> view;
    std::optional<std::uint64_t> seed;
    bool autoplay = false;
    AutoplayPlayer player = AutoplayPlayer::perfect;  ///< how the autoplay aims in a game
    std::string userName = "Autopilot";  ///< what the autoplay types when it registers
};

struct GameResult {
    bool win = false;
    bool multiplayer = false;
    int level = 0;           ///< the career level played
    int score = 0;
    float damageTaken = 0;
    double seconds = 0;      ///< game time from the first frame to the end
};

class GameSession {
public:
    /// Registers the scenes, seeds the game's random draws, loads the first scene and writes the
    /// setup into the save before the game's first frame. The preferences store must be open.
    explicit GameSession(const GameSetup& setup);
    /// Ends the run: every scene object and routine is destroyed.
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Told each analytics event as it is logged (spaces as the game wrote them).
    std::function<void(const std::string&)> onEvent;
    /// Told each game's result once, when it is decided.
    std::function<void(const GameResult&)> onResult;

    /// Feeds the autoplay input of the coming frame (nothing without autoplay).
    void BeforeFrame(float frameSeconds);
    /// Looks at the game after a frame.
    void AfterFrame();

    const std::vector<GameResult>& results() const { return results_; }
    /// The home scene was loaded after a game of this run.
    bool menuReached() const { return menuReached_; }

private:
    /// True when it changed the save.
    bool ApplySetup(const GameSetup& setup);
    void WatchGame();

    bool autoplayOn_ = false;
    Autoplay autoplay_;
    MenuAutoplay menuAutoplay_;
    int firstScene_ = 0;
    bool gamePlayed_ = false;  // a game scene has been shown
    bool menuReached_ = false;
    std::vector<GameResult> results_;
    platform::Ref<GameController> watched_;  // the controller of the game being watched
    bool reported_ = false;
    GameResult current_;
    double startTime_ = 0;
};

/// The event name as the game wrote it: the logger turns spaces into underscores.
std::string EventDisplayName(const std::string& loggedName);

}  // namespace zentara
