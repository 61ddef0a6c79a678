// The self-playing demo in a real window against a game server that never confirms the
// registration: it tries as often as the headless one, then ends with the same line and code.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "app/ZentaraProcess.h"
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

}  // namespace
}  // namespace zentara::test
