// The player's folders outside the data directory: the app's cache ($XDG_CACHE_HOME/zentara,
// else ~/.cache/zentara) and the desktop (XDG_DESKTOP_DIR of the user-dirs.dirs file in
// $XDG_CONFIG_HOME, else ~/.config; else ~/Desktop).
#pragma once

#include <string>

namespace platform::UserFolders {

/// The app's temporary-cache directory; it may not exist yet. Empty when there is no HOME.
std::string TemporaryCache();
/// The user's desktop folder; it may not exist yet. Empty when there is no HOME.
std::string Desktop();
/// The desktop folder as the text of a user-dirs.dirs file names it ("$HOME/..." or an
/// absolute path, in double quotes); empty when the text names none or names it in a form the
/// file's rules do not allow.
std::string DesktopFromUserDirs(const std::string& fileText, const std::string& home);
/// `directory` and `name` joined by one slash.
std::string Combine(const std::string& directory, const std::string& name);

}  // namespace platform::UserFolders
