// Whether the SQLite file at the server's path is still the one it opened. A file replaced
// (mv), removed, or overwritten in place by another database or by anything else would take the
// server's later writes with it, or be corrupted by them: once that is seen, every write fails
// until the server is restarted.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace zentara::server::sqlite {

class FileGuard {
public:
    /// Takes the file now at `path` as the server's own: its device and inode, and the stamp in
    /// its header (`stamp`, or the one the header holds now until a checkpoint writes `stamp`).
    FileGuard(std::string path, uint32_t stamp);
    ~FileGuard();
    FileGuard(const FileGuard&) = delete;
    FileGuard& operator=(const FileGuard&) = delete;

    /// True while the file at the path is the one opened, with a database header carrying its
    /// stamp. Once false, false for good (logged once). Thread-safe.
    bool Intact();
    /// What Intact() found last, without looking again.
    bool Lost() const { return lost_.load(std::memory_order_acquire); }

    /// Reads the stamp from the database header at the start of `fd`; false when there is no
    /// SQLite header there.
    static bool ReadStamp(int fd, uint32_t& stamp);

private:
    bool Check() const;

    std::string path_;
    int fd_ = -1;  // the file opened, to read its header while the path still leads to it
    dev_t device_ = 0;
    ino_t inode_ = 0;
    uint32_t stamp_ = 0;
    uint32_t stampOnDisk_ = 0;
    bool emptyAtStart_ = false;  // everything still in the WAL: the file may stay empty a while
    std::atomic<bool> lost_{false};
};

}  // namespace zentara::server::sqlite
