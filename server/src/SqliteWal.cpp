#include "SqliteWal.h"

#include "CpuSets.h"
#include "ThreadName.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace zentara::server::sqlite {
namespace {

// Before the pass held back for, quick passes repeat while each still found this many frames to
// copy and clearly fewer than the one before (fewer frames arrive during a shorter pass); not
// when writes come faster than passes copy them.
constexpr int kCatchUpFrames = 64;
constexpr int kMaxPasses = 4;

// Writing a checkpoint's scattered pages back in ranges this small, a few ranges at a time, keeps
// the disk's queue short for the WAL syncs in between (measured: a tenth of the slow writes of
// one whole-file sync).
constexpr off_t kWritebackStep = 64 * 1024;
constexpr off_t kStepsInFlight = 4;

// The growth between passes trickles out in steps this large with a pause after each: a WAL sync
// then never finds more than one step of database pages ahead of it at the disk.
constexpr off_t kTrickleStep = 128 * 1024;
constexpr auto kTricklePause = std::chrono::milliseconds(4);
constexpr auto kPassEvery = std::chrono::seconds(1);  // when not nudged sooner

bool SameFile(int fd, const struct stat& onDisk) {
    struct stat open {};
    return fstat(fd, &open) == 0 && open.st_ino == onDisk.st_ino && open.st_dev == onDisk.st_dev;
}

bool SyncFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    bool ok = fsync(dir) == 0;
    close(dir);
    return ok;
}

}  // namespace

FileSync::~FileSync() {
    if (fd_ >= 0) close(fd_);
}

bool FileSync::Open() {
    struct stat onDisk {};
    if (stat(path_.c_str(), &onDisk) != 0) return false;
    if (fd_ >= 0 && SameFile(fd_, onDisk)) return true;
    if (fd_ >= 0) close(fd_);
    fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    return fd_ >= 0 && SyncFolderOf(path_);  // a new file needs its folder entry on disk too
}

bool FileSync::Sync() { return Open() && fdatasync(fd_) == 0; }

bool FileSync::SyncInSteps() {
    struct stat file {};
    if (!Open() || fstat(fd_, &file) != 0) return false;
    // Start writing one range, then wait for the one a few ranges back: the disk always has a
    // few ranges to do, never the whole file.
    const off_t window = kWritebackStep * kStepsInFlight;
    for (off_t offset = 0; offset < file.st_size + window; offset += kWritebackStep) {
        if (offset < file.st_size) sync_file_range(fd_, offset, kWritebackStep, SYNC_FILE_RANGE_WRITE);
        if (offset >= window)
            sync_file_range(fd_, offset - window, kWritebackStep,
                            SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    }
    writtenUpTo_ = file.st_size;
    writeBackFrom_ = writeBackTo_ = 0;
    return fdatasync(fd_) == 0;
}

void FileSync::QueueGrowth() {
    struct stat file {};
    if (!Open() || fstat(fd_, &file) != 0) return;
    writtenUpTo_ = std::min(writtenUpTo_, file.st_size);  // never shrinks, but be safe
    writeBackFrom_ = WriteBackPending() ? writeBackFrom_ : writtenUpTo_;
    writeBackTo_ = writtenUpTo_ = file.st_size;
}

bool FileSync::WriteBackStep() {
    if (!WriteBackPending() || fd_ < 0) return false;
    off_t length = std::min(kTrickleStep, writeBackTo_ - writeBackFrom_);
    sync_file_range(fd_, writeBackFrom_, length,
                    SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    writeBackFrom_ += length;
    return WriteBackPending();
}

WalCheckpointer::WalCheckpointer(const std::string& path, int restartFrames, std::shared_ptr<FileGuard> guard)
    : guard_(std::move(guard)), db_(OpenConfigured(path)), dbFile_(path), restartFrames_(restartFrames) {
    thread_ = std::thread([this] { Run(); });
}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WalCheckpointer::Nudge() {
    {
        std::lock_guard lock(mutex_);
        nudged_ = true;
    }
    wake_.notify_one();
}

void WalCheckpointer::RunOn(const std::vector<int>& cpus) { PinThread(thread_, cpus); }

void WalCheckpointer::Run() {
    NameThisThread("zs-checkpoint");
    auto nextPass = std::chrono::steady_clock::now() + kPassEvery;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        auto until = dbFile_.WriteBackPending() ? std::chrono::steady_clock::now() + kTricklePause : nextPass;
        wake_.wait_until(lock, std::min(until, nextPass), [this] { return stopping_ || nudged_; });
        if (stopping_) break;
        bool passDue = nudged_ || std::chrono::steady_clock::now() >= nextPass;
        nudged_ = false;
        lock.unlock();
        if (passDue) {
            Checkpoint();
            nextPass = std::chrono::steady_clock::now() + kPassEvery;
        } else {
            dbFile_.WriteBackStep();
        }
        lock.lock();
    }
}

bool WalCheckpointer::Pass(int& walFrames, int& copied) {
    std::lock_guard passing(passing_);
    if (!guard_->Intact()) return false;
    return sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &walFrames, &copied) == SQLITE_OK;
}

void WalCheckpointer::CatchUpFrom(sqlite3* writer) {
    // SQLite lets one checkpoint run at a time and does not wait for another: wait here instead.
    std::lock_guard passing(passing_);
    if (!guard_->Intact()) return;
    sqlite3_wal_checkpoint_v2(writer, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    writerCatchUps_.fetch_add(1, std::memory_order_relaxed);
}

void WalCheckpointer::EmptyWalFrom(sqlite3* writer) {
    std::lock_guard passing(passing_);
    if (!guard_->Intact()) return;
    // Readers in the middle of a query hold the WAL for a moment: the busy timeout waits for them.
    sqlite3_wal_checkpoint_v2(writer, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void WalCheckpointer::Checkpoint() {
    int walFrames = 0, copied = 0;  // copied: frames of this WAL in the database so far
    // The pages copied stay in the page cache: writing them back at once would slow the WAL syncs
    // that requests wait for, and most of them change again before the WAL starts over. Those
    // appended at the end of the file trickle out until the next pass.
    if (!Pass(walFrames, copied)) return;
    if (walFrames < restartFrames_) {
        dbFile_.QueueGrowth();
        return;
    }

    // Time to start the WAL over. Everything copied so far goes to disk once, gently; then quicker
    // passes, each copying what arrived during the one before, so that the pass held back for is
    // short.
    dbFile_.SyncInSteps();  // a failure here only leaves more for the last pass, which syncs itself
    int copiedBefore = copied, copiedLastPass = walFrames;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        if (!Pass(walFrames, copied)) return;
        dbFile_.Sync();  // at once: few pages, and time counts here
        int copiedNow = copied >= copiedBefore ? copied - copiedBefore : copied;  // the WAL may have started over
        if (copiedNow < kCatchUpFrames || copiedNow > copiedLastPass * 3 / 4) break;
        copiedBefore = copied;
        copiedLastPass = copiedNow;
    }
    std::lock_guard gate(writerGate_);
    Pass(walFrames, copied);
}

}  // namespace zentara::server::sqlite
