// zentara-sim: plays career levels (terrace and arena) or multiplayer matches headless with autoplay and prints a
// table per level plus the simulated frames per second. Designers balance the robot kinds with it.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
#include "tools/sim/SimRun.h"

namespace {

std::string MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zentara-sim-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetProgram("zentara-sim");
    std::vector<std::string> args(argv + 1, argv + argc);
    if (auto error = platform::Settings::Init(args)) {
        platform::Log::Error(*error);
        return 2;
    }
    const auto parsed = zentara::sim::ParseSimOptions(args);
    if (!parsed.ok()) {
        platform::Log::Error(parsed.error);
        return 2;
    }
    if (parsed.options.help) {
        std::cout << zentara::sim::SimUsage();
        return 0;
    }
    const std::string dir = MakeTempDir();
    if (dir.empty()) {
        platform::Log::Error("cannot make a temporary data directory");
        return 1;
    }
    const int status = zentara::sim::RunSimulation(parsed.options, dir, std::cout);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return status;
}
