// Touches: finger ids, phases frame by frame, movement deltas.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputFeed.h"
#include "support/EngineFixture.h"

namespace {

using namespace platform;

class TouchTest : public zentara::test::EngineTest {};

// The id is handed out by BeginTouch at once, but the touch itself can be read only from the next
// frame on. A finger at rest reads as Stationary, not as Began again.
TEST_F(TouchTest, PhasesFollowTheFingerFrameByFrame) {
    const int id = InputFeed::BeginTouch({10, 20});
    EXPECT_EQ(id, 0);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{10, 20}));
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    InputFeed::MoveTouch(id, {15, 20});
    InputFeed::MoveTouch(id, {18, 25});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta runs from the position of the frame before to the newest one: (18, 25) less (10,
    // 20) is (8, 5). The last move alone would give only (3, 5).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{8, 5})) << "moves within a frame add up";
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::zero());
    InputFeed::EndTouch(id);
    Frames(1);
    // A lifted finger stays in the list for one more frame, so that its Ended phase and last
    // position can be read, and then drops out.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{18, 25}));
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

// As with a tapped key, the end is held over when the touch has not yet been seen, so that even
// the quickest tap gives a frame of Began and a frame of Ended.
TEST_F(TouchTest, AQuickTapBeginsInOneFrameAndEndsInTheNext) {
    const int id = InputFeed::BeginTouch({5, 5});
    InputFeed::EndTouch(id);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, FingerIdsAreTheLowestFreeOnes) {
    const int a = InputFeed::BeginTouch({1, 1});
    const int b = InputFeed::BeginTouch({2, 2});
    Frames(1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    InputFeed::EndTouch(a);
    // Finger 0 was lifted but no frame has reported it yet, so two touches with the same id are
    // now in the queue. They must not be merged or shown in one frame.
    const int c = InputFeed::BeginTouch({3, 3});
    EXPECT_EQ(c, 0) << "the id lifted is free again";
    Frames(1);
    // The old finger 0 ends this frame; the new finger 0 waits for the next.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    // Touches are listed in the order they began and not by finger id, so the index given to
    // GetTouch must not be taken for an id: finger 1 has moved up to index 0 and the new finger 0
    // follows it.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).position, (Vector2{3, 3}));
}

TEST_F(TouchTest, CanceledTouchesReportCanceledOnce) {
    const int id = InputFeed::BeginTouch({1, 1});
    Frames(1);
    // A canceled touch leaves the list as a lifted one does, after one frame, but its phase lets a
    // game tell the two apart.
    InputFeed::CancelTouch(id);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, WithSimulationAFingerDownHoldsMouseButtonZeroButNotTheMouseKey) {
    Input::simulateMouseWithTouches = true;
    const int a = InputFeed::BeginTouch({1, 1});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(KeyCode::Mouse0));
    EXPECT_EQ(Input::mousePosition(), Vector2::zero()) << "the pointer stays where the mouse is";
    // One finger comes down as the other lifts. The simulated button counts as held while at least
    // one finger is down, so the change gives neither a press nor a release; only lifting the last
    // finger does.
    const int b = InputFeed::BeginTouch({2, 2});
    InputFeed::EndTouch(a);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "a second finger is no second press";
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    InputFeed::EndTouch(b);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    // With the simulation off, the same kind of touch leaves the mouse button up.
    Input::simulateMouseWithTouches = false;
    InputFeed::BeginTouch({1, 1});
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(3).fingerId, 0) << "out of range reads a default touch";
}

TEST_F(TouchTest, MovingAnUnknownFingerIsIgnored) {
    // No touch has begun, so id 4 belongs to none. Moving or ending it must not bring a touch into
    // being.
    InputFeed::MoveTouch(4, {1, 1});
    InputFeed::EndTouch(4);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
