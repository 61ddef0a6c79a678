// The game in a real window as the headless runs meet it: a self-playing demo against a game
// server that never confirms the registration tries as often as the headless one, then ends with
// the same line and code; progress the data directory refuses ends the window with exit code 4.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "app/ZentaraProcess.h"
#include "support/StoreWriteLock.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"

namespace zentara::test {
namespace {

using zentara::testing::ReceivedRequest;
using zentara::testing::Reply;

TEST(WindowAutoplay, ARegistrationNeverConfirmedEndsTheWindowAfterThreeTries) {
    std::atomic<int> registrations{0};
    zentara::testing::TestHttpServer server([&](const ReceivedRequest& r) {
        if (r.path == "/databasemanager/database01/grimbal/updateuser.php") ++registrations;
        return Reply{200, r.path == "/json" ? R"({"countryCode":"DE"})" : "nodata"};
    });
    zentara::testing::TempDir data;
    // The GL driver's allocations live until the process ends, so the leak check stays off here.
    const ProcessRun run = RunCommand(std::string("ASAN_OPTIONS=detect_leaks=0 ") + ZENTARA_EXE +
                                      " --autoplay --frames 20000 --set server.baseUrl=" + server.url() +
                                      " --data-dir " + data.path());
    EXPECT_EQ(run.exitCode, 3) << run.out << run.err;
    EXPECT_NE(run.out.find("result: gave up: the game server did not confirm the registration in 3 tries\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(registrations, 3);
}

// Another process holds the store's write lock for the whole run: the record the game writes as it
// starts never lands, and the window's last save point cannot store it either.
TEST(WindowAutoplay, ProgressTheStoreRefusedUntilTheWindowClosesEndsItWithExitCodeFour) {
    zentara::testing::TempDir data;
    SaveState progress;
    progress.userName = "Ann";
    progress.playerID = "AB1234567890123";
    progress.country = "de";
    progress.tokens = 40;
    StoreRecords(data.path(), &progress, nullptr, nullptr);
    ProcessRun run;
    {
        const zentara::testing::StoreWriteLock lock(data / platform::PlayerPrefs::FileName);
        ASSERT_TRUE(lock.locked());
        run = RunCommand(std::string("ASAN_OPTIONS=detect_leaks=0 ") + ZENTARA_EXE +
                         " --frames 30 --set storage.busyTimeoutMs=0 --data-dir " + data.path());
    }
    EXPECT_EQ(run.exitCode, 4) << run.out << run.err;
    EXPECT_NE(run.err.find("the progress of this run could not be stored"), std::string::npos) << run.err;

    // With the store writable again the window ends as any other.
    const ProcessRun again = RunCommand(std::string("ASAN_OPTIONS=detect_leaks=0 ") + ZENTARA_EXE +
                                        " --frames 30 --data-dir " + data.path());
    EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
    EXPECT_EQ(StoredProgress(data.path()).tokens, 40);
}

}  // namespace
}  // namespace zentara::test
