// Whole-file reads and writes for pictures and small records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::FileIO {

/// Writes the bytes to path, replacing any earlier file whole (written beside it and flushed to
/// the disk, then renamed over it, so a reader never sees half a file, nor a crash an empty one). Missing folders are not created. Returns an
/// error line naming the path, or nothing on success.
std::optional<std::string> WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
/// The same, but never over an earlier file: where path exists already nothing is written,
/// `taken` is set and an error line says so.
std::optional<std::string> WriteNewBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, bool& taken);
std::optional<std::string> WriteAllText(const std::string& path, const std::string& text);
/// Something (a file, a folder) is at path.
bool Exists(const std::string& path);
/// Creates the directory and its parents when missing. Returns an error line naming it.
std::optional<std::string> CreateDirectories(const std::string& directory);
/// The whole file; nothing when it cannot be read or is larger than maxBytes.
std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path, std::size_t maxBytes = 256u << 20);
std::optional<std::string> ReadAllText(const std::string& path, std::size_t maxBytes = 16u << 20);

}  // namespace platform::FileIO
