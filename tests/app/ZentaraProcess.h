// The game run as a program on a data directory, and the records it leaves there, for the
// tests of tests/app.
#pragma once

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "analytics/AnalyticsSaveManager.h"
#include "persistence/AnalyticsSaveHelper.h"
#include "persistence/SaveHelper.h"
#include "persistence/SaveManager.h"
#include "persistence/XRSaveHelper.h"
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempDir.h"

namespace zentara::test {

struct ProcessRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs a shell command line with stdout and stderr kept apart.
inline ProcessRun RunCommand(const std::string& commandLine) {
    zentara::testing::TempDir output;
    const std::filesystem::path out = std::filesystem::path(output.path()) / "stdout";
    const std::filesystem::path err = std::filesystem::path(output.path()) / "stderr";
    const std::string command = commandLine + " > '" + out.string() + "' 2> '" + err.string() + "' < /dev/null";
    const int status = std::system(command.c_str());
    ProcessRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadWhole(out);
    run.err = ReadWhole(err);
    return run;
}

inline ProcessRun RunZentara(const std::string& args) { return RunCommand(std::string(ZENTARA_EXE) + " " + args); }

/// Stores records in the data directory the way an earlier run (or zentara-save) left them.
inline void StoreRecords(const std::string& dir, const SaveState* progress, const Quorin::XR::SaveState* view,
                         const Quorin::Analytics::SaveState* analytics) {
    platform::PlayerPrefs::Open(dir);
    if (progress) platform::PlayerPrefs::SetString("system", SaveHelper::Encrypt(SaveHelper::Serialize(*progress)));
    if (view) platform::PlayerPrefs::SetString("xr", Quorin::XR::SaveHelper::Serialize(*view));
    if (analytics)
        platform::PlayerPrefs::SetString(
            "analyticssystem", Quorin::Analytics::SaveHelper::Encrypt(Quorin::Analytics::SaveHelper::Serialize(*analytics)));
    platform::PlayerPrefs::Close();
}

/// A record as a fresh start of the game would read it from the data directory.
template <class Manager>
auto StoredRecord(const std::string& dir) {
    platform::Engine::Shutdown();
    platform::PlayerPrefs::Open(dir);
    auto state = platform::GameObject::Create("Reader")->AddComponent<Manager>()->state;
    platform::Engine::Shutdown();
    platform::PlayerPrefs::Close();
    return state;
}

inline SaveState StoredProgress(const std::string& dir) { return StoredRecord<SaveManager>(dir); }
inline Quorin::Analytics::SaveState StoredAnalytics(const std::string& dir) {
    return StoredRecord<Quorin::Analytics::SaveManager>(dir);
}

}  // namespace zentara::test
