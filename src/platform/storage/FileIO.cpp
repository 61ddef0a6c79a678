#include "platform/storage/FileIO.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace platform::FileIO {
namespace {

// Moves the written file to a path where no file is yet: 0, or the errno (EEXIST: one is there).
int PlaceNew(const std::string& temporary, const std::string& path) {
    if (::link(temporary.c_str(), path.c_str()) == 0) return 0;
    const int linkError = errno;
    // A new file has one link, so EMLINK is a file system without hard links too (emscripten's).
    if (linkError != EPERM && linkError != EOPNOTSUPP && linkError != EMLINK) return linkError;
    // Folders without hard links (FAT drives, the browser's): look, then move.
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return EEXIST;
    return std::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
}

// Writes beside the path, then moves the file into place: over an earlier one, or (with `taken`
// given) only where there is none, which a hard link does in one step.
std::optional<std::string> WriteWhole(const std::string& path, const char* data, std::size_t size, bool* taken = nullptr) {
    const std::string temporary = path + ".part-" + std::to_string(::getpid());
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return "cannot write " + path + ": " + std::strerror(errno);
    // On the disk before the rename: a crash after it must not leave an empty file in its place.
    const bool written = (size == 0 || std::fwrite(data, 1, size, file) == size) && std::fflush(file) == 0 &&
                         ::fsync(::fileno(file)) == 0;
    const int writeError = errno;
    if (std::fclose(file) != 0 || !written) {
        std::remove(temporary.c_str());
        return "cannot write " + path + ": " + std::strerror(written ? errno : writeError);
    }
    const int placeError = taken ? PlaceNew(temporary, path) : (std::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno);
    const bool placed = placeError == 0;
    std::remove(temporary.c_str());
    if (placed) return std::nullopt;
    if (taken && placeError == EEXIST) {
        *taken = true;
        return path + " exists already";
    }
    return "cannot write " + path + ": " + std::strerror(placeError);
}

template <class Out>
std::optional<Out> ReadWhole(const std::string& path, std::size_t maxBytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, ec);
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (ec || size > maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The parentheses matter: braces would make a two-element list instead of `size` zeros.
    Out out(static_cast<std::size_t>(size), 0);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken is refused rather than returned with a tail of
    // zeros.
    if (in.gcount() != static_cast<std::streamsize>(size)) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return WriteWhole(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::optional<std::string> WriteNewBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, bool& taken) {
    taken = false;
    return WriteWhole(path, reinterpret_cast<const char*>(bytes.data()), bytes.size(), &taken);
}

std::optional<std::string> WriteAllText(const std::string& path, const std::string& text) {
    return WriteWhole(path, text.data(), text.size());
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::optional<std::string> CreateDirectories(const std::string& directory) {
    if (directory.empty()) return "no directory given";
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) return "cannot create " + directory + ": " + ec.message();
    if (!std::filesystem::is_directory(directory, ec)) return directory + " is not a directory";
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path, std::size_t maxBytes) {
    return ReadWhole<std::vector<std::uint8_t>>(path, maxBytes);
}

std::optional<std::string> ReadAllText(const std::string& path, std::size_t maxBytes) {
    return ReadWhole<std::string>(path, maxBytes);
}

}  // namespace platform::FileIO
