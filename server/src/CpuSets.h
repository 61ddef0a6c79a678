// Which CPUs the server's threads run on. The threads that commit and sync writes wait awake
// between writes and are on every write's path; given CPUs of their own they are not kept
// waiting behind HTTP threads when a sync returns, which on a busy machine costs more than the
// sync itself.
#pragma once

#include <thread>
#include <vector>

namespace zentara::server {

/// The CPUs this process may run on, in order.
std::vector<int> AllowedCpus();

/// Puts `thread` on `cpus` (an empty list leaves it where it is).
void PinThread(std::thread& thread, const std::vector<int>& cpus);

/// Keeps the calling thread on `cpus` while it lives, so the threads it starts meanwhile run there
/// too; then puts it back. An empty list changes nothing.
class ThreadCpusScope {
public:
    explicit ThreadCpusScope(const std::vector<int>& cpus);
    ~ThreadCpusScope();
    ThreadCpusScope(const ThreadCpusScope&) = delete;
    ThreadCpusScope& operator=(const ThreadCpusScope&) = delete;

private:
    std::vector<int> saved_;
};

/// The allowed CPUs split between the storage threads (the last `storage` of them) and the rest.
/// Both lists are empty when nothing is set apart: every thread may run anywhere.
struct CpuSplit {
    std::vector<int> storage;
    std::vector<int> others;
};
CpuSplit SplitCpus(const std::vector<int>& allowed, unsigned storage);

/// How many CPUs to set apart for `awakeThreads` storage threads out of `allowed`: all of them
/// when at least `kMinOtherCpus` CPUs are left for the rest, else none.
inline constexpr unsigned kMinOtherCpus = 5;
unsigned AutomaticStorageCpus(unsigned awakeThreads, unsigned allowed);

}  // namespace zentara::server
