#include "SmallDisk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace servertest {

SmallDisk::SmallDisk(unsigned megabytes) {
    static int next = 0;
    folder_ = std::filesystem::temp_directory_path() /
              ("zentara-small-disk-" + std::to_string(getpid()) + "-" + std::to_string(next++));
    std::filesystem::create_directories(folder_);
    std::string options = "size=" + std::to_string(megabytes) + "m,mode=0700";
    if (mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        refusal_ = std::string("cannot mount a small tmpfs here (") + std::strerror(errno) + "); needs root";
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

uint64_t SmallDisk::Fill(const std::string& name, uint64_t bytes) {
    int fd = open((folder_ / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return 0;
    std::vector<char> block(64 * 1024, 'x');
    uint64_t written = 0;
    for (size_t size = block.size(); size > 0; size /= 2) {  // down to the last byte there is
        ssize_t got;
        while (written + size <= bytes && (got = write(fd, block.data(), size)) > 0) written += static_cast<uint64_t>(got);
    }
    close(fd);
    return written;
}

bool SmallDisk::SetReadOnly(bool readOnly) {
    unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
    return mount("tmpfs", folder_.c_str(), "tmpfs", flags, nullptr) == 0;
}

}  // namespace servertest
