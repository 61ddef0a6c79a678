// The camera views ask for the camera first; the answer alone chooses nothing.
#include <gtest/gtest.h>

#include "platform/services/Permission.h"
#include "support/EngineFixture.h"
#include "ui/viewselection/ViewSelectionManager.h"

using namespace platform;

namespace zentara::test {
namespace {

class ViewSelectionPermissionTest : public EngineTest {};

TEST_F(ViewSelectionPermissionTest, ACameraViewWithoutAccessAsksAndTheAnswerEndsTheRequest) {
    auto* screen = MakeWith<ViewSelectionManager>("ViewSelection");
    for (bool grant : {false, true}) {
        screen->OnClickAR();
        screen->OnClickAV();
        EXPECT_EQ(Permission::pendingCount(), 2);
        Frames(3);
        Permission::AnswerPending(grant);
        Frames(3);  // the routines see the answer and end, choosing nothing
        EXPECT_EQ(Permission::pendingCount(), 0);
        EXPECT_EQ(Permission::HasUserAuthorized(Permission::kCamera), grant);
        Permission::SetGranted(Permission::kCamera, false);
    }
}

}  // namespace
}  // namespace zentara::test
