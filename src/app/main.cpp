// zentara: the game, from the view selection screen. In a window by default (the desktop
// backend); headless (--headless, or when there is no display) it runs on a stepped clock of 50
// frames a second and prints what happens. With no server address configured it starts the
// embedded game server for the run.
#include <charconv>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameOptions.h"
#include "app/GameRun.h"
#include "app/OnlineServer.h"
#include "platform/app/desktop/RunDesktop.h"
#include "platform/app/HeadlessApp.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/LocalNotifications.h"
#include "platform/settings/Settings.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

constexpr double kHeadlessFrameSeconds = 1.0 / 50.0;

int Fail(const std::string& message) {
    platform::Log::Error(message);
    return 2;
}

// Only a window draws a picture: a run without one refuses --screenshot rather than end as if
// the file had been written.
constexpr const char* kScreenshotNeedsAWindow = "--screenshot needs a window: a headless run draws no picture";

// What a reminder's user timer runs, while the game may be closed: `zentara --show-reminder ID
// --data-dir DIR` shows the reminder if it is still pending and due, and ends.
std::optional<int> ShowReminder(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "--show-reminder") return std::nullopt;
    int id = 0;
    const std::string& text = args.size() == 2 ? args[1] : std::string();
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return Fail("--show-reminder needs one reminder id, a whole number");
    platform::LocalNotifications::SetDesktopDelivery(true);
    std::string why;
    const int code = platform::LocalNotifications::ShowDueReminder(id, &why);
    if (code != 0) platform::Log::Warning(why);
    return code;
}

// The game in a window until the player closes it (or --frames). Nothing when there is no
// display: then one line says so and the caller runs the headless demo (or, asked for a
// screenshot, it refuses).
std::optional<int> RunInWindow(const zentara::GameOptions& options) {
    std::unique_ptr<zentara::GameSession> session;
    platform::DesktopRun run;
    run.window.fullscreen = options.fullscreen;
    run.frames = options.frames;
    run.screenshotPath = options.screenshot;
    run.start = [&] {
        // A player's desktop shows the reminders; headless runs only keep them.
        platform::LocalNotifications::SetDesktopDelivery(true);
        session = std::make_unique<zentara::GameSession>(zentara::SetupFrom(options));
        // In a window the player closes a full-screen ad; the self-playing demo lets it close itself.
        platform::AdNetwork::SetPlayerCloses(!options.autoplay);
        session->onEvent = [](const std::string& name) { std::cout << "event: " << name << '\n' << std::flush; };
        session->onResult = [](const zentara::GameResult& r) { std::cout << zentara::ResultLine(r) << '\n' << std::flush; };
    };
    run.beforeFrame = [&](float seconds) { session->BeforeFrame(seconds); };
    run.afterFrame = [&] { session->AfterFrame(); };
    std::string message;
    switch (platform::RunDesktop(run, &message)) {
        case platform::DesktopRunResult::Finished: return 0;
        case platform::DesktopRunResult::Failed: return Fail(message);
        case platform::DesktopRunResult::NoDisplay: break;
    }
    if (!options.screenshot.empty()) return Fail(message + "; " + kScreenshotNeedsAWindow);
    platform::Log::Info(message + "; running the headless autoplay demo instead");
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (auto error = platform::Settings::Init(args)) return Fail(*error);
    if (std::optional<int> code = ShowReminder(args)) return *code;
    const zentara::ParsedOptions parsed = zentara::ParseGameOptions(args);
    if (!parsed.ok()) return Fail(parsed.error);
    if (parsed.options.help) {
        std::cout << zentara::GameUsage();
        return 0;
    }
    if (parsed.options.headless && !parsed.options.screenshot.empty()) return Fail(kScreenshotNeedsAWindow);
    if (parsed.options.scene > zentara::Scenes::kTerraceGame)
        return Fail("scene " + std::to_string(parsed.options.scene) + " is not in this build (0, 1, 2 or 3)");
    if (auto error = platform::PlayerPrefs::OpenDefault()) return Fail(*error);
    std::string problem;
    const zentara::OnlineServer server = zentara::OnlineServer::Start(platform::DataDirectory::Resolve(), &problem);
    if (!problem.empty()) platform::Log::Warning(problem);

    zentara::GameOptions options = parsed.options;
    // Every game is a new one unless --seed fixes it; the line lets a run be repeated.
    if (!options.seed) options.seed = platform::Random::EntropySeed();
    std::cout << "seed: " << *options.seed << '\n' << std::flush;
    if (!options.headless) {
        if (std::optional<int> code = RunInWindow(options)) {
            platform::PlayerPrefs::Close();
            return *code;
        }
        options.autoplay = true;  // nobody can play without a window: the demo plays itself
    }
    platform::HeadlessApp headless(kHeadlessFrameSeconds);
    const int code = zentara::RunGame(options, headless, static_cast<float>(kHeadlessFrameSeconds), std::cout);
    platform::PlayerPrefs::Close();
    return code;
}
