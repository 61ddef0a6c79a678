/*
 * Picks the data path by trying sources in a fixed order until one is non-empty, and separately
 * creates it, so asking for the path never touches the disk.
 */
#include "platform/storage/DataDirectory.h"

#include <cstdlib>
#include <filesystem>

#include "platform/settings/Settings.h"

namespace platform::DataDirectory {
namespace {

// Unset and empty variables both come back as "", so Resolve moves on to its next source for
// either.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string Resolve() {
    if (std::string dir = Settings::GetString("storage.dataDir"); !dir.empty()) return dir;
    if (std::string dir = Env("ZENTARA_DATA_DIR"); !dir.empty()) return dir;
    if (std::string base = Env("XDG_DATA_HOME"); !base.empty()) return base + "/zentara";
    if (std::string home = Env("HOME"); !home.empty()) return home + "/.local/share/zentara";
    return {};
}

std::optional<std::string> Ensure(const std::string& dir) {
    namespace fs = std::filesystem;
    // Resolve's empty result ends here as a readable error instead of reaching the file system.
    if (dir.empty()) return "no data directory: set --data-dir, ZENTARA_DATA_DIR, XDG_DATA_HOME or HOME";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return "cannot create the data directory " + dir + ": " + ec.message();
    if (!fs::is_directory(dir, ec)) return "the data directory " + dir + " is not a directory";
    return std::nullopt;
}

}  // namespace platform::DataDirectory
