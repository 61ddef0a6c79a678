// The camera permission headless: requests wait for the test's answer; a grant is remembered.
#include <gtest/gtest.h>

#include "platform/routine/Routine.h"
#include "platform/services/Permission.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using namespace platform;

namespace zentara::test {
namespace {

// A routine that asks and waits, as the view selection screen does.
class Asker : public Component {
public:
    // Counts finished waits. It tells a refusal (answers 1, granted false) from a request that is
    // still waiting (answers 0, granted false).
    int answers = 0;
    bool granted = false;
    void Ask() { StartRoutine(AskCo()); }

private:
    Routine AskCo() {
        auto request = Permission::Request(Permission::kCamera);
        // The request itself stays in the routine across the wait, so the plain pointer that the
        // condition polls remains valid until the answer comes.
        const PermissionRequest* asked = request.get();
        co_await WaitUntil([asked] { return asked->isDone(); });
        granted = request->granted();
        ++answers;
    }
};

class PermissionTest : public EngineTest {
protected:
    // The directory member is built before this body runs and removed after the destructor's body,
    // so the store is opened and closed while its directory exists.
    PermissionTest() { PlayerPrefs::Open(dir.path()); }
    ~PermissionTest() override { PlayerPrefs::Close(); }
    zentara::testing::TempDir dir;
};

TEST_F(PermissionTest, ARequestWaitsUntilAnsweredAndARefusalIsAskedAgain) {
    auto* asker = MakeWith<Asker>("Screen");
    asker->Ask();
    Frames(5);
    EXPECT_EQ(asker->answers, 0);
    EXPECT_EQ(Permission::pendingCount(), 1);
    Permission::AnswerPending(false);
    // The waiting routine copies the answer only once its condition is polled again, so a frame
    // must pass before the asker's fields are read.
    Frames(1);
    EXPECT_EQ(asker->answers, 1);
    EXPECT_FALSE(asker->granted);
    EXPECT_FALSE(Permission::HasUserAuthorized(Permission::kCamera));
    asker->Ask();  // asked again
    // No frame has run since Ask, so a count of 1 shows that the routine runs up to its wait as
    // soon as it is started.
    EXPECT_EQ(Permission::pendingCount(), 1);
    Permission::AnswerPending(true);
    Frames(1);
    EXPECT_TRUE(asker->granted);
    EXPECT_TRUE(Permission::HasUserAuthorized(Permission::kCamera));
}

TEST_F(PermissionTest, AGrantIsRememberedAcrossRunsAndAnsweredAtOnce) {
    Permission::SetGranted(Permission::kCamera, true);
    Permission::ResetForTests();  // a new run: only the store remembers
    EXPECT_TRUE(Permission::HasUserAuthorized(Permission::kCamera));
    auto request = Permission::Request(Permission::kCamera);
    // Neither an answer nor a frame comes first: the remembered grant completes the request inside
    // the call, and nothing is left pending.
    EXPECT_TRUE(request->isDone());
    EXPECT_TRUE(request->granted());
    EXPECT_EQ(Permission::pendingCount(), 0);
    // Taking a grant back has to reach the store too, or the reset below would bring the old grant
    // back.
    Permission::SetGranted(Permission::kCamera, false);
    Permission::ResetForTests();
    EXPECT_FALSE(Permission::HasUserAuthorized(Permission::kCamera));
}

}  // namespace
}  // namespace zentara::test
