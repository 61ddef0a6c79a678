/*
 * Looks for the asset folder once per process, accepting a place only when it holds a `flags`
 * folder, and joins relative names onto the answer.
 */
#include "platform/storage/AssetDir.h"

#include <filesystem>
#include <system_error>

namespace platform::AssetDir {
namespace {

namespace fs = std::filesystem;

bool IsDir(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::string Find() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // /opt/z/bin/game gives /opt/z/share/zentara.
        const fs::path installed = exe.parent_path().parent_path() / "share" / "zentara";
        if (IsDir(installed / "flags")) return installed.string();
    }
#ifdef ZENTARA_BUILD_ASSET_DIR
    if (IsDir(fs::path(ZENTARA_BUILD_ASSET_DIR) / "flags")) return ZENTARA_BUILD_ASSET_DIR;
#endif
    return "";
}

}  // namespace

const std::string& Path() {
    // An empty answer is kept too, so a folder created later is not noticed.
    static const std::string path = Find();
    return path;
}

std::string File(const std::string& relative) {
    if (Path().empty()) return "";
    return (fs::path(Path()) / relative).string();
}

}  // namespace platform::AssetDir
