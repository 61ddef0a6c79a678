/*
 * Works out folders from the environment and, for the desktop, from the text of the user-dirs
 * file. Desktop finds and reads that file, then hands its text to DesktopFromUserDirs, which
 * touches neither disk nor environment. Whatever fails on the way, such as a missing file or an
 * unusable entry, leads to the next fallback, and an empty string means that none was left.
 */
#include "platform/storage/UserFolders.h"

#include <cstdlib>
#include <sstream>

#include "platform/storage/FileIO.h"

namespace platform::UserFolders {
namespace {

// The XDG base directories count only when absolute.
std::string AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    // A relative value such as "cache" is treated as if the variable were unset.
    return value && value[0] == '/' ? value : "";
}

std::string Home() { return AbsoluteEnv("HOME"); }

std::string ConfigHome() {
    if (std::string dir = AbsoluteEnv("XDG_CONFIG_HOME"); !dir.empty()) return dir;
    std::string home = Home();
    return home.empty() ? "" : home + "/.config";
}

}  // namespace

// An empty directory gives `name` alone, with no leading slash that would turn it into an absolute
// path.
std::string Combine(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

std::string TemporaryCache() {
    if (std::string dir = AbsoluteEnv("XDG_CACHE_HOME"); !dir.empty()) return Combine(dir, "zentara");
    std::string home = Home();
    return home.empty() ? "" : home + "/.cache/zentara";
}

std::string DesktopFromUserDirs(const std::string& fileText, const std::string& home) {
    std::istringstream lines(fileText);
    std::string line, found;
    while (std::getline(lines, line)) {
        const std::string key = "XDG_DESKTOP_DIR=";
        const std::size_t start = line.find_first_not_of(" \t");
        // Comment lines and other keys drop out here, since the key must be the first thing after
        // any indent.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
        // The size test comes first because a lone quote would otherwise pass as both the opening
        // and the closing one.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        std::string path;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size()) path += value[++i];  // the file escapes with backslashes
            else path += value[i];
        }
        // With home "/home/u", "$HOME/Desk" becomes "/home/u/Desk". The test of the sixth
        // character keeps "$HOMEWORK" from matching; it then fails the absolute-path rule below.
        if (path.rfind("$HOME", 0) == 0 && (path.size() == 5 || path[5] == '/')) {
            // Skipping, rather than returning, keeps a valid path found on an earlier line.
            if (home.empty()) continue;
            path = home + path.substr(5);
        } else if (path.empty() || path.front() != '/') {
            continue;  // only "$HOME/..." or an absolute path is allowed
        }
        found = path;  // the last valid line wins, as the file's own tools read it
    }
    return found;
}

std::string Desktop() {
    const std::string home = Home();
    // The config folder may be known even without HOME, so the file is tried before the home
    // fallback.
    if (std::string config = ConfigHome(); !config.empty())
        if (auto text = FileIO::ReadAllText(config + "/user-dirs.dirs", 1u << 20))
            if (std::string dir = DesktopFromUserDirs(*text, home); !dir.empty()) return dir;
    return home.empty() ? "" : home + "/Desktop";
}

}  // namespace platform::UserFolders
