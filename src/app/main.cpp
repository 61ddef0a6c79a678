// zentara: the game. Headless (--headless, and for now always) it runs on a stepped clock of
// 50 frames a second and prints what happens; the desktop backend joins at the marked seam.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/GameOptions.h"
#include "app/GameRun.h"
#include "platform/app/HeadlessApp.h"
#include "platform/settings/Settings.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

constexpr double kHeadlessFrameSeconds = 1.0 / 50.0;

int Fail(const std::string& message) {
    std::fprintf(stderr, "zentara: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (auto error = platform::Settings::Init(args)) return Fail(*error);
    const zentara::ParsedOptions parsed = zentara::ParseGameOptions(args);
    if (!parsed.ok()) return Fail(parsed.error);
    if (parsed.options.help) {
        std::cout << zentara::GameUsage();
        return 0;
    }
    if (auto error = platform::PlayerPrefs::OpenDefault()) return Fail(*error);
    if (parsed.options.scene != zentara::Scenes::kMainMenu && parsed.options.scene != zentara::Scenes::kGame)
        return Fail("scene " + std::to_string(parsed.options.scene) + " is not in this build (1 or 2)");

    // Seam: the desktop backend goes here when --headless is not given.
    platform::HeadlessApp headless(kHeadlessFrameSeconds);
    const int code = zentara::RunGame(parsed.options, headless, static_cast<float>(kHeadlessFrameSeconds), std::cout);
    platform::PlayerPrefs::Close();
    return code;
}
