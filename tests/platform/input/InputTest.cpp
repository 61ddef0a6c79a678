// Keys, mouse buttons, axes, joysticks, sensors and typed text, fed between frames and read in them.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/Input.h"
#include "platform/input/InputFeed.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

namespace {

using namespace platform;

class InputTest : public zentara::test::EngineTest {};

// Fed events wait for the next frame to start. Down and up each hold for the single frame in which
// the state changes, while GetKey stays true from the down frame until the up frame, where it is
// already false.
TEST_F(InputTest, KeyDownAndUpLastExactlyOneFrame) {
    InputFeed::PressKey(KeyCode::Space);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "nothing changes before the frame starts";
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    InputFeed::ReleaseKey(KeyCode::Space);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

// Press and release are both fed before one frame. Applied together they would cancel out and the
// tap would go unseen, so the release is held over to the following frame.
TEST_F(InputTest, TapBetweenTwoFramesIsDownInOneAndUpInTheNext) {
    InputFeed::TapKey(KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

// The release of A has to wait a frame, but the press of B, which was fed after it, still arrives
// now: waiting is per key and does not hold up the whole queue.
TEST_F(InputTest, OtherKeysAreNotHeldBackByAWaitingOne) {
    InputFeed::TapKey(KeyCode::A);
    InputFeed::PressKey(KeyCode::B);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
}

// Letters are accepted in either case, and a joystick number in the name is dropped: "joystick 1
// button 3" gives the same key as "joystick button 3".
TEST_F(InputTest, KeysReadByName) {
    struct Case {
        const char* name;
        KeyCode key;
    } cases[] = {
        {"a", KeyCode::A},           {"Z", KeyCode::Z},
        {"5", KeyCode::Alpha5},      {"space", KeyCode::Space},
        {"escape", KeyCode::Escape}, {"return", KeyCode::Return},
        {"up", KeyCode::UpArrow},    {"f12", KeyCode::F12},
        {"mouse 1", KeyCode::Mouse1}, {"joystick button 0", KeyCode::JoystickButton0},
        {"joystick button 19", KeyCode::JoystickButton19}, {"joystick 1 button 3", KeyCode::JoystickButton3},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(KeyFromName(c.name), c.key) << c.name;
        // The round trip compares keys and not names, since two names can stand for one key and
        // only one of them can come back from KeyName.
        EXPECT_EQ(KeyFromName(KeyName(c.key)), c.key) << "round trip of " << c.name;
    }
    // Near misses: one past the last joystick button, one past f12, a longer word that starts with
    // a valid name, and text where a number belongs. All give no key instead of the closest match.
    for (const char* bad : {"joystick button 20", "f13", "", "spacebar", "mouse 7", "joystick button x"})
        EXPECT_FALSE(KeyFromName(bad).has_value()) << bad;

    InputFeed::PressKey(KeyCode::JoystickButton3);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown("joystick button 3"));
    EXPECT_TRUE(Input::GetKey("joystick button 3"));
    EXPECT_FALSE(Input::GetKey("joystick button 4"));
    // Reading by an unknown name counts as a key that is up, not as an error.
    EXPECT_FALSE(Input::GetKey("no such key"));
}

TEST_F(InputTest, MouseButtonsAndPosition) {
    // This first position gets a frame of its own, so that the movement measured next starts from
    // (100, 50) and not from wherever the pointer was.
    InputFeed::SetMousePosition({100, 50});
    Frames(1);
    InputFeed::SetMousePosition({130, 40});
    InputFeed::PressMouseButton(0);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Mouse button 0 can be read as a button or as the key Mouse0, and both see the same press.
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), (Vector2{130, 40}));
    // The axes give the frame's movement times 0.1: from x 100 to 130 is 30, which reads 3, and
    // from y 50 to 40 is -10, which reads -1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "no movement in this frame";
    InputFeed::ReleaseMouseButton(0);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(7)) << "out-of-range buttons read as up";
}

TEST_F(InputTest, KeyAxesEaseTowardTheirTargetAndRawJumps) {
    InputFeed::PressKey(KeyCode::RightArrow);
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // The eased axis moves 3 units a second, so one frame of 0.02 seconds brings it to 0.06, while
    // the raw one is at its target at once.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0f * 0.02f, 1e-5f);
    // A second at that rate would add 3, so reading exactly 1 afterwards shows that the axis stops
    // at its target.
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    InputFeed::ReleaseKey(KeyCode::RightArrow);
    InputFeed::PressKey(KeyCode::A);
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    // The axis stood at 1 when the direction turned. It drops to 0 first and then takes one step
    // of 0.06 the other way; easing down from 1 would have left it at 0.94.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.06f, 1e-5f) << "a reversal snaps through zero";
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, JoystickAxesReadAsFed) {
    InputFeed::SetAxis("Axis3", 0.25f);
    InputFeed::SetAxis("Axis1", -0.5f);
    InputFeed::SetAxis("Axis2", -1.0f);
    InputFeed::SetAxis("Axis20", 7.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Axis3"), 0.0f) << "fed values arrive with the next frame";
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Axis3"), 0.25f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Axis3"), 0.25f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Axis20"), 1.0f) << "clamped to the stick's range";
    EXPECT_FLOAT_EQ(Input::GetAxis("Axis7"), 0.0f);
    // With no arrow or letter key held, Horizontal takes the value fed to Axis1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.5f) << "the first stick's x without keys";
    // Vertical takes Axis2 with its sign turned, so the -1 fed above reads as 1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f) << "stick pushed up";
    // Axis20 is the highest stick axis read here. Names beyond it read 0, just like an axis that
    // was fed nothing.
    EXPECT_FLOAT_EQ(Input::GetAxis("Axis21"), 0.0f) << "unknown axis";
    EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0.0f) << "unknown axis";
}

// A joystick's place in the list is its slot. Unplugging leaves an empty name behind, so Pad B
// stays at index 1, and the next joystick to connect fills the gap at index 0.
TEST_F(InputTest, JoystickNamesKeepTheirSlots) {
    EXPECT_TRUE(Input::GetJoystickNames().empty());
    InputFeed::ConnectJoystick("Pad A");
    InputFeed::ConnectJoystick("Pad B");
    Frames(1);
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Pad A", "Pad B"}));
    InputFeed::DisconnectJoystick("Pad A");
    Frames(1);
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"", "Pad B"}));
    EXPECT_EQ(InputFeed::ConnectJoystick("Pad C"), 0) << "a free slot is reused";
    Frames(1);
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Pad C", "Pad B"}));
}

TEST_F(InputTest, AccelerationIsZeroUntilASensorReports) {
    Frames(1);
    EXPECT_EQ(Input::acceleration(), Vector3::zero());
    EXPECT_FALSE(SystemInfo::supportsGyroscope);
    InputFeed::SetAcceleration({0.05f, -1.0f, 0.3f});
    Frames(1);
    EXPECT_EQ(Input::acceleration(), (Vector3{0.05f, -1.0f, 0.3f}));
}

// The first reading becomes the reference, and rotations are given relative to it: a first yaw of
// 90 reads as no turn, and a later yaw of 120 reads as 30.
TEST_F(InputTest, HeadTrackerIsRelativeToWhereTrackingBegan) {
    Frames(1);
    EXPECT_FALSE(HeadTracker::isTracking());
    EXPECT_EQ(HeadTracker::rotation(), Quaternion::identity());
    InputFeed::SetHeadOrientation(Quaternion::Euler(0, 90, 0));
    Frames(1);
    EXPECT_TRUE(HeadTracker::isTracking());
    EXPECT_EQ(HeadTracker::rotation(), Quaternion::identity()) << "tracking starts at the first reading";
    InputFeed::SetHeadOrientation(Quaternion::Euler(0, 120, 0));
    Frames(1);
    EXPECT_NEAR(HeadTracker::rotation().eulerAngles().y, 30.0f, 1e-3f);
    // Recentering makes the current yaw of 120 the new reference, and it does so at once, without
    // a frame in between.
    HeadTracker::Recenter();
    EXPECT_EQ(HeadTracker::rotation(), Quaternion::identity());
    // The pitch is multiplied on the right, so it is a turn in the head's own frame. Removing the
    // reference yaw of 120 then leaves a plain pitch of 10 and no yaw.
    InputFeed::SetHeadOrientation(Quaternion::Euler(0, 120, 0) * Quaternion::Euler(10, 0, 0));
    Frames(1);
    Vector3 e = HeadTracker::rotation().eulerAngles();
    EXPECT_NEAR(e.x, 10.0f, 1e-3f);
    EXPECT_NEAR(std::fmod(e.y + 360.0f, 360.0f), 0.0f, 1e-3f);
}

// Text and backspaces share one string in the order they were typed, a backspace arriving as the
// character \b, and the string is emptied when the next frame starts.
TEST_F(InputTest, TypedTextIsSeenForOneFrame) {
    InputFeed::TypeText("hé");
    InputFeed::TypeBackspace();
    Frames(1);
    EXPECT_EQ(Input::inputString(), "hé\b");
    Frames(1);
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, ResetForgetsEverythingHeld) {
    // Keys, touches and joystick names are separate kinds of state, so one of each is live before
    // the reset.
    InputFeed::PressKey(KeyCode::W);
    InputFeed::BeginTouch({1, 1});
    InputFeed::ConnectJoystick("Pad");
    Frames(1);
    ASSERT_TRUE(Input::GetKey(KeyCode::W));
    InputFeed::Reset();
    Frames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetJoystickNames().empty());
}

}  // namespace
