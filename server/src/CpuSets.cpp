/*
 * Reads and sets the CPU affinity of threads and decides how many CPUs to set apart for storage.
 * AutomaticStorageCpus gives a count, SplitCpus turns a count into two lists, and PinThread or a
 * ThreadCpusScope applies a list. An empty list means "no restriction" throughout, so a failed
 * affinity query or a refused split leaves threads where they are.
 */
#include "CpuSets.h"

#include <pthread.h>
#include <sched.h>

namespace zentara::server {
namespace {

std::vector<int> CpusIn(const cpu_set_t& set) {
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    return cpus;
}

// CPU_SET is only given numbers inside the set's fixed size; others are dropped.
cpu_set_t SetOf(const std::vector<int>& cpus) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus)
        if (cpu >= 0 && cpu < CPU_SETSIZE) CPU_SET(cpu, &set);
    return set;
}

void PinNativeThread(pthread_t thread, const std::vector<int>& cpus) {
    if (cpus.empty()) return;
    cpu_set_t set = SetOf(cpus);
    pthread_setaffinity_np(thread, sizeof set, &set);  // best effort: a refusal only costs speed
}

std::vector<int> CurrentThreadCpus() {
    cpu_set_t set;
    if (pthread_getaffinity_np(pthread_self(), sizeof set, &set) != 0) return {};
    return CpusIn(set);
}

}  // namespace

std::vector<int> AllowedCpus() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return {};
    return CpusIn(set);
}

void PinThread(std::thread& thread, const std::vector<int>& cpus) { PinNativeThread(thread.native_handle(), cpus); }

// With an empty list saved_ stays empty too, which makes the destructor's pin do nothing. The old
// CPUs must be read before pinning, or the destructor would restore the new ones.
ThreadCpusScope::ThreadCpusScope(const std::vector<int>& cpus) {
    if (cpus.empty()) return;
    saved_ = CurrentThreadCpus();
    PinNativeThread(pthread_self(), cpus);
}

ThreadCpusScope::~ThreadCpusScope() { PinNativeThread(pthread_self(), saved_); }

CpuSplit SplitCpus(const std::vector<int>& allowed, unsigned storage) {
    // At least one CPU must remain for the other threads, so asking for all of them splits
    // nothing.
    if (storage == 0 || storage >= allowed.size()) return {};
    // Eight allowed CPUs 0-7 with storage 3 give storage {5, 6, 7} and others {0, 1, 2, 3, 4}.
    auto firstStorage = allowed.end() - storage;
    return {{firstStorage, allowed.end()}, {allowed.begin(), firstStorage}};
}

// With kMinOtherCpus at 5, three awake threads get 3 CPUs out of 8, but none out of 7.
unsigned AutomaticStorageCpus(unsigned awakeThreads, unsigned allowed) {
    return allowed >= awakeThreads + kMinOtherCpus ? awakeThreads : 0;
}

}  // namespace zentara::server
