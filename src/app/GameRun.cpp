/*
 * Turns the command line's options into a session and drives it frame by frame with the given
 * backend. SetupFrom fills the setup that RunGame makes its session from, and the session's
 * callbacks print events and results to the caller's stream while the loop runs.
 */
#include "app/GameRun.h"

#include <ostream>
#include <string>

#include "platform/app/MainLoop.h"
#include "platform/device/Application.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"

namespace zentara {

GameSetup SetupFrom(const GameOptions& options) {
    GameSetup setup;
    setup.scene = options.scene;
    setup.level = options.level;
    setup.mode = options.mode;
    setup.view = options.view;
    setup.seed = options.seed;
    setup.autoplay = options.autoplay;
    const std::string player = platform::Settings::GetString("autoplay.player", "perfect");
    // An unknown name leaves setup.player at its default, and the run goes on with a warning.
    if (auto chosen = AutoplayPlayerFromName(player)) setup.player = *chosen;
    else platform::Log::Warning("autoplay.player is perfect or human, not \"" + player + "\"; the perfect player plays");
    return setup;
}

std::string ResultLine(const GameResult& result) {
    std::string line = std::string("result: ") + (result.win ? "win" : "lose");
    line += result.multiplayer ? " multiplayer" : " level=" + std::to_string(result.level);
    return line + " score=" + std::to_string(result.score);
}

int RunGame(const GameOptions& options, platform::Backend& backend, float frameSeconds, std::ostream& out) {
    GameSession session(SetupFrom(options));
    // With no frame limit and no autoplay, a start scene before kGame would wait for a press that
    // never comes.
    if (!options.frames && !options.autoplay && options.scene < Scenes::kGame) {
        platform::Log::Error("nobody presses the menus' buttons headless; give --autoplay or --frames N");
        return 2;
    }
    session.onEvent = [&out](const std::string& name) { out << "event: " << name << '\n' << std::flush; };
    session.onResult = [&out](const GameResult& result) { out << ResultLine(result) << '\n' << std::flush; };
    // With --frames 3 the frames 0, 1 and 2 run, with 0 none; without a limit the loop goes on
    // until the break.
    for (long frame = 0; !options.frames || frame < *options.frames; ++frame) {
        session.BeforeFrame(frameSeconds);
        platform::MainLoop::RunFrame(backend);
        session.AfterFrame();
        if (session.menuReached() || platform::Application::quitRequested()) break;
    }
    return 0;
}

}  // namespace zentara
