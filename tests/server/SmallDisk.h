// A small file system of a test's own: a tmpfs mounted on a fresh folder, unmounted and removed
// again when the test is done. Mounting needs root (or CAP_SYS_ADMIN); where it is refused the
// test skips.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace servertest {

class SmallDisk {
public:
    explicit SmallDisk(unsigned megabytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    /// Empty when it is mounted; else why not (for GTEST_SKIP).
    const std::string& Refusal() const { return refusal_; }
    const std::filesystem::path& Folder() const { return folder_; }

    /// Writes a file at `name` until the disk is full, or `bytes` long; returns the bytes written.
    uint64_t Fill(const std::string& name, uint64_t bytes = UINT64_MAX);
    /// Makes the file system read-only, or writable again; false when that was refused.
    bool SetReadOnly(bool readOnly);

private:
    std::filesystem::path folder_;
    std::string refusal_;
    bool mounted_ = false;
};

}  // namespace servertest
