/*
 * Detects when the database path no longer leads to the file opened at start. The constructor
 * records device, inode and header stamp, and Intact() compares them with the present state. The
 * first mismatch sets lost_, and later calls return false without touching the disk.
 */
#include "SqliteFileGuard.h"

#include "ProblemLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace zentara::server::sqlite {
namespace {

constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
constexpr size_t kHeaderBytes = 100;
constexpr size_t kUserVersionAt = 60;  // where PRAGMA user_version lives, big-endian

}  // namespace

bool FileGuard::ReadStamp(int fd, uint32_t& stamp) {
    unsigned char header[kHeaderBytes];
    // pread leaves the descriptor's position alone, so threads can read through fd_ at once.
    if (pread(fd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)) return false;
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return false;
    const unsigned char* v = header + kUserVersionAt;
    // Bytes 0, 0, 1, 2 give 258.
    stamp = (uint32_t{v[0]} << 24) | (uint32_t{v[1]} << 16) | (uint32_t{v[2]} << 8) | v[3];
    return true;
}

FileGuard::FileGuard(std::string path, uint32_t stamp)
    : path_(std::move(path)), fd_(open(path_.c_str(), O_RDONLY | O_CLOEXEC)), stamp_(stamp), stampOnDisk_(stamp) {
    struct stat file {};
    if (fd_ < 0 || fstat(fd_, &file) != 0) return;  // then nothing is ever found intact
    device_ = file.st_dev;
    inode_ = file.st_ino;
    // Before the first checkpoint after the stamp was set, the header still has the old one.
    uint32_t onDisk = 0;
    if (ReadStamp(fd_, onDisk)) stampOnDisk_ = onDisk;
    emptyAtStart_ = file.st_size == 0;
}

FileGuard::~FileGuard() {
    if (fd_ >= 0) close(fd_);
}

bool FileGuard::Check() const {
    struct stat file {};
    // A rename over the path shows as another inode; holding fd_ open keeps the old number from
    // being reused.
    if (fd_ < 0 || stat(path_.c_str(), &file) != 0 || file.st_dev != device_ || file.st_ino != inode_) return false;
    uint32_t stamp = 0;
    // Size 0 passes only if the file was empty at start.
    return (emptyAtStart_ && file.st_size == 0) || (ReadStamp(fd_, stamp) && (stamp == stamp_ || stamp == stampOnDisk_));
}

bool FileGuard::Intact() {
    if (Lost()) return false;
    if (Check()) return true;
    // Of several threads failing together, only the one that flips lost_ logs.
    if (!lost_.exchange(true, std::memory_order_acq_rel))
        LogProblem("sqlite: " + path_ + " is no longer the database file the server opened (replaced, removed or "
                   "overwritten); every write fails until the server is restarted");
    return false;
}

}  // namespace zentara::server::sqlite
