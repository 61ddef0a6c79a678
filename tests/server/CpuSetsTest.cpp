// Which CPUs the server's threads run on: the split between the storage threads and the rest,
// and a real server whose writer and flushers keep to the CPUs set apart for them.
#include "CpuSets.h"
#include "GroupCommitter.h"
#include "ServerFixture.h"
#include "Store.h"

#include <sched.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace servertest {
namespace {

using namespace zentara::server;

std::vector<int> Range(int first, int last) {
    std::vector<int> cpus;
    for (int cpu = first; cpu <= last; ++cpu) cpus.push_back(cpu);
    return cpus;
}

TEST(CpuSets, TheStorageThreadsTakeTheLastCpusOnlyWhenSomeAreLeft) {
    struct Case {
        std::vector<int> allowed;
        unsigned storage;
        std::vector<int> expectedStorage, expectedOthers;
    };
    const Case cases[] = {
        {Range(0, 10), 3, {8, 9, 10}, Range(0, 7)},
        {{2, 5, 7, 9}, 1, {9}, {2, 5, 7}},  // gaps in the mask, as under taskset
        {Range(0, 1), 1, {1}, {0}},
        {Range(0, 10), 0, {}, {}},           // nothing set apart: all run anywhere
        {Range(0, 2), 3, {}, {}},            // none would be left for the HTTP threads
        {Range(0, 2), 5, {}, {}},
        {{}, 3, {}, {}},
    };
    for (const Case& c : cases) {
        CpuSplit split = SplitCpus(c.allowed, c.storage);
        EXPECT_EQ(split.storage, c.expectedStorage) << testing::PrintToString(c.allowed) << " " << c.storage;
        EXPECT_EQ(split.others, c.expectedOthers) << testing::PrintToString(c.allowed) << " " << c.storage;
    }
}

TEST(CpuSets, AutomaticallyOnlyWhenEnoughAreLeftForTheRest) {
    EXPECT_EQ(AutomaticStorageCpus(3, 15), 3u);
    EXPECT_EQ(AutomaticStorageCpus(3, 3 + kMinOtherCpus), 3u);
    EXPECT_EQ(AutomaticStorageCpus(3, 2 + kMinOtherCpus), 0u);
    EXPECT_EQ(AutomaticStorageCpus(3, 2), 0u);
    EXPECT_EQ(AutomaticStorageCpus(0, 15), 0u) << "writers that sleep need no CPUs of their own";
}

TEST(CpuSets, OnlyAFlushingWriterKeepsThreadsAwake) {
    for (Backend backend : {Backend::Sqlite, Backend::Postgres}) {
        std::string skip;
        auto db = TestDatabase::Create(backend, &skip);
        if (!db) continue;  // no PostgreSQL here
        auto store = OpenStore(db->Url());
        std::vector<std::unique_ptr<StoreSession>> writers;
        for (unsigned i = 0; i < store->WriterCount(); ++i) writers.push_back(store->OpenSession());
        // SQLite: its one writer and two flushers; PostgreSQL: several writers that sleep, no flushers
        EXPECT_EQ(GroupCommitter::ThreadsWaitingAwake(writers), backend == Backend::Sqlite ? 3u : 0u) << BackendName(backend);
    }
}

std::vector<int> CpusOf(pid_t tid) {
    cpu_set_t set;
    if (sched_getaffinity(tid, sizeof set, &set) != 0) return {};
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    return cpus;
}

pid_t ThisThreadId() { return static_cast<pid_t>(gettid()); }

TEST(CpuSets, AThreadStartedInAScopeRunsOnItsCpusAndTheStarterGetsItsOwnBack) {
    std::vector<int> allowed = AllowedCpus();
    if (allowed.size() < 2) GTEST_SKIP() << "one CPU: nothing to split";
    std::vector<int> last{allowed.back()};
    std::vector<int> inside, started;
    {
        ThreadCpusScope scope(last);
        inside = CpusOf(ThisThreadId());
        std::thread([&] { started = CpusOf(ThisThreadId()); }).join();
    }
    EXPECT_EQ(inside, last);
    EXPECT_EQ(started, last);
    EXPECT_EQ(CpusOf(ThisThreadId()), allowed);
    {
        ThreadCpusScope none({});
        EXPECT_EQ(CpusOf(ThisThreadId()), allowed) << "an empty list changes nothing";
    }
}

// The CPUs of every thread of this process with the given name.
std::vector<std::vector<int>> CpusOfThreadsNamed(const std::string& name) {
    std::vector<std::vector<int>> found;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string threadName;
        std::getline(comm, threadName);
        if (threadName == name) found.push_back(CpusOf(static_cast<pid_t>(std::stoi(task.path().filename().string()))));
    }
    return found;
}

// libmicrohttpd names its threads after their role: a pool of workers, or one thread that does it
// all when the server has a single HTTP thread (as on a machine of two CPUs, one set apart).
const char* HttpThreadName(unsigned httpThreads) { return httpThreads > 1 ? "MHD-worker" : "MHD-single"; }

// Threads name themselves once they run, which may be after the server is up: waits until
// `count` threads have the name (failing after a long while), then gives their CPUs.
std::vector<std::vector<int>> CpusOfThreadsNamed(const std::string& name, size_t count) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto found = CpusOfThreadsNamed(name);
    while (found.size() < count && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::yield();
        found = CpusOfThreadsNamed(name);
    }
    EXPECT_EQ(found.size(), count) << name;
    return found;
}

TEST(CpuSets, ASqliteServerKeepsItsWriterAndFlushersOnTheCpusSetApart) {
    std::vector<int> allowed = AllowedCpus();
    if (allowed.size() < 2) GTEST_SKIP() << "one CPU: nothing to split";
    std::string skip;
    auto db = TestDatabase::Create(Backend::Sqlite, &skip);
    ServerConfig config = TestServerConfig(*db);
    config.threads = 0;  // one per CPU the HTTP threads may use
    config.storageCpus = 1;
    std::vector<int> storage{allowed.back()};
    std::vector<int> others(allowed.begin(), allowed.end() - 1);
    {
        Server server(config);
        EXPECT_EQ(server.StorageCpus(), 1u);
        EXPECT_EQ(server.HttpThreads(), others.size());
        struct Expected {
            const char* name;
            size_t count;
            std::vector<int> cpus;
        };
        const Expected expected[] = {{"zs-writer", 1, storage},
                                     {"zs-flusher", 2, storage},
                                     {"zs-checkpoint", 1, others},
                                     {HttpThreadName(server.HttpThreads()), server.HttpThreads(), others}};
        for (const Expected& e : expected)
            for (const auto& threadCpus : CpusOfThreadsNamed(e.name, e.count)) EXPECT_EQ(threadCpus, e.cpus) << e.name;
        EXPECT_EQ(CpusOf(ThisThreadId()), allowed) << "the thread that started the server gets its CPUs back";
        HttpClient client("http://127.0.0.1:" + std::to_string(server.Port()));
        EXPECT_EQ(client.Post(kUpdateUser, FormBody({{"_playerid", "C1"}, {"_username", "Cee"}, {"_profileid", "1"}})).body,
                  "updatesuccess");
    }
    EXPECT_EQ(db->Scalar("SELECT username FROM players WHERE playerid = 'C1'"), "Cee");

    config.storageCpus = 0;
    Server shared(config);
    EXPECT_EQ(shared.StorageCpus(), 0u);
    EXPECT_EQ(shared.HttpThreads(), allowed.size());
    for (auto [name, count] : {std::pair<const char*, size_t>{"zs-writer", 1}, {"zs-flusher", 2},
                                {HttpThreadName(shared.HttpThreads()), shared.HttpThreads()}})
        for (const auto& threadCpus : CpusOfThreadsNamed(name, count)) EXPECT_EQ(threadCpus, allowed) << name;
}

}  // namespace
}  // namespace servertest
