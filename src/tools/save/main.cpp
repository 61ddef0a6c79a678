// zentara-save: a look into the game's preferences store for players and support, with the
// same data directory and settings as the game.
#include <iostream>

#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
#include "tools/save/SaveTool.h"

int main(int argc, char** argv) {
    platform::Log::SetProgram("zentara-save");
    std::vector<std::string> args(argv + 1, argv + argc);
    if (auto error = platform::Settings::Init(args)) {
        platform::Log::Error(*error);
        return 2;
    }
    std::ios::sync_with_stdio(false);
    return RunSaveTool(args, std::cin, std::cout, std::cerr);
}
