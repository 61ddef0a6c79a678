// Where the game's shipped files (flag pictures and the like) lie: share/zentara beside the
// installed programs (DIR/bin/../share/zentara), else the build tree's copy for programs run
// from the build. Nothing is read from the system's own folders at run time.
#pragma once

#include <string>

namespace platform::AssetDir {

/// The folder, or "" when neither place holds one.
const std::string& Path();
/// Path() joined with `relative`; "" when there is no folder.
std::string File(const std::string& relative);

}  // namespace platform::AssetDir
