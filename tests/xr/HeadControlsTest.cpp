// The other camera controls: accelerometer steering, the drift meter and its rotator, the panel
// that follows the camera, the spinner and the developers' fly-through.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/Input.h"
#include "platform/input/InputFeed.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"
#include "support/MathExpect.h"
#include "xr/AccControl.h"
#include "xr/AntiDrift.h"
#include "xr/AntiDriftGo.h"
#include "xr/EditorCameraMovement.h"
#include "xr/RotateWithCamera.h"
#include "xr/Rotator.h"

using namespace platform;

namespace zentara::test {
namespace {

float Yaw(const Transform& t) {
    const Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}
float Pitch(const Transform& t) { return std::asin(t.forward().y) * Mathf::Rad2Deg; }

class HeadControlsTest : public EngineTest {};

TEST_F(HeadControlsTest, AccControlTurnsOnlyOutsideItsDeadBands) {
    struct Case {
        Vector3 g;
        float yaw, pitch;  // after one physics step of 0.02 s
    };
    const Case cases[] = {
        {{0.05f, 0, 0.2f}, 0, 0},
        {{0.1f, 0, 0.25f}, 0, 0},          // the bands' edges do not count
        {{0.05f, 0, 0.3f}, 0.05f * 200 * 0.02f, 0.3f * 75 * 0.02f},  // both turns, with the full x
        {{-0.5f, 0, 0}, -0.5f * 200 * 0.02f, 0},
        {{0, 0, -0.4f}, 0, -0.4f * 75 * 0.02f},
    };
    SystemInfo::supportsAccelerometer = true;
    for (const Case& c : cases) {
        GameObject* parent = Make("Rig");
        GameObject* head = Make("Head", &parent->transform());
        head->transform().SetLocalRotation(Quaternion::Euler(10, 10, 0));
        head->AddComponent<Quorin::XR::AccControl>();
        EXPECT_EQ(head->transform().rotation(), Quaternion::identity());  // set straight on activation
        InputFeed::SetAcceleration(c.g);
        app.SetFrameTime(0.02);
        Frames(1);
        // Positive x tilts turn right; positive z pitches the view up (a negative pitch about x).
        EXPECT_NEAR(Yaw(head->transform()), c.yaw, 1e-3f) << c.g;
        EXPECT_NEAR(Pitch(head->transform()), c.pitch, 1e-3f) << c.g;
        Destroy(parent);
        Frames(1);
    }
}

TEST_F(HeadControlsTest, AccControlDoesNothingWithoutAnAccelerometer) {
    GameObject* parent = Make("Rig");
    GameObject* head = Make("Head", &parent->transform());
    head->AddComponent<Quorin::XR::AccControl>();
    InputFeed::SetAcceleration({1, 0, 1});
    Frames(10);
    EXPECT_EQ(head->transform().rotation(), Quaternion::identity());
}

class DriftTest : public EngineTest {
protected:
    DriftTest() {
        app.SetFrameTime(0.1);
        meter = MakeWith<AntiDrift>("AntiDrift");
        NewScene();
    }
    void NewScene() {
        GameObject* rotatorObject = Make("DriftRotator");
        rotator = rotatorObject->AddComponent<AntiDriftGo>();
        head = Make("Head", &rotatorObject->transform());
        rotator->head = head;
    }
    void HeadYaw(float degrees) { head->transform().SetLocalRotation(Quaternion::Euler(0, degrees, 0)); }

    AntiDrift* meter;
    AntiDriftGo* rotator;
    GameObject* head;
};

TEST_F(DriftTest, NothingIsMeasuredUntilTheButtonAsks) {
    HeadYaw(10);
    Frames(5);
    HeadYaw(30);
    Frames(20);
    EXPECT_EQ(meter->driftValue, 0);
    EXPECT_TRUE(meter->checkingDrift && meter->calculateDrift);
}

TEST_F(DriftTest, AMeasurementOverOneSecondGivesTheRateTheRotatorTurnsAgainst) {
    struct Case {
        float from, to, drift;
    };
    // The last two cross 0/360: the shortest turn, not nearly a whole one.
    for (Case c : {Case{10, 8, 2}, {8, 10, -2}, {1, 359, 2}, {359, 2, -3}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        rotator->driftValue = 0;
        rotator->transform().SetLocalRotation(Quaternion::identity());
        HeadYaw(c.from);
        meter->OnClickAntiDrift();
        Frames(1);  // the measurement starts, and counts this frame's time
        EXPECT_TRUE(meter->checkingDrift);
        EXPECT_FALSE(meter->calculateDrift);
        EXPECT_NEAR(meter->oldY, c.from, 1e-3f);
        HeadYaw(c.to);
        Frames(8);
        EXPECT_FALSE(meter->calculateDrift);  // 0.9 s
        Frames(1);
        EXPECT_TRUE(meter->calculateDrift);
        EXPECT_NEAR(meter->driftValue, c.drift, 1e-3f);
        EXPECT_NEAR(rotator->driftValue, c.drift, 1e-3f);
    }
    // The rotator then turns at that rate: -3 degrees a second.
    const float before = rotator->transform().localEulerAngles().y;
    Frames(10);
    EXPECT_NEAR(Mathf::DeltaAngle(before, rotator->transform().localEulerAngles().y), -3, 1e-2f);
}

TEST_F(DriftTest, ANewScenesRotatorWaitsASecondThenTakesOverTheLastRate) {
    Destroy(&rotator->gameObject());
    Frames(1);  // the meter starts at 0
    meter->driftValue = 2;
    NewScene();
    Frames(9);  // 0.9 s of its life: rate 0
    EXPECT_EQ(rotator->driftValue, 0);
    EXPECT_NEAR(rotator->transform().localEulerAngles().y, 0, 1e-4f);
    Frames(2);
    EXPECT_EQ(rotator->driftValue, 2);
}

TEST_F(DriftTest, OnlyTheFirstMeterLivesOnAcrossScenes) {
    Ref<AntiDrift> second = MakeWith<AntiDrift>("AntiDrift");
    Frames(1);
    EXPECT_EQ(AntiDrift::instance.get(), meter);
    EXPECT_FALSE(static_cast<bool>(second));
}

TEST_F(DriftTest, AMeterWithoutARotatorInTheSceneWaits) {
    Destroy(&rotator->gameObject());
    Frames(1);
    meter->OnClickAntiDrift();
    Frames(15);
    EXPECT_FALSE(meter->checkingDrift);  // still asked for, measured once a rotator is there
    NewScene();
    Frames(11);
    EXPECT_TRUE(meter->calculateDrift);
}

TEST_F(HeadControlsTest, RotatorTurnsByItsRateEachFrameButNotWhilePaused) {
    auto* spinner = MakeWith<Quorin::XR::Rotator>("Spinner");
    spinner->y = 3;
    Frames(10);
    EXPECT_NEAR(Yaw(spinner->transform()), 30, 1e-3f);
    Time::timeScale = 0;
    Frames(10);
    EXPECT_NEAR(Yaw(spinner->transform()), 30, 1e-3f);
}

TEST_F(HeadControlsTest, APanelFollowsTheCamerasHeadingAtItsDistanceAndKeepsItsHeight) {
    GameObject* camera = Make("Camera");
    camera->transform().SetPosition({0, 1.6f, 0});
    GameObject* panel = Make("Panel");
    panel->transform().SetPosition({0, 3, 4});
    auto* follow = MakeWith<Quorin::XR::RotateWithCamera>("Follow");
    follow->m_UIElement = &panel->transform();
    follow->m_Camera = &camera->transform();
    Frames(1);
    // It faces away from the camera, so its front looks at it; it stays where it is.
    ExpectNear(panel->transform().forward(), (panel->transform().position() - camera->transform().position()).normalized());
    ExpectNear(panel->transform().position(), {0, 3, 4});
    follow->m_RotateWithCamera = true;
    const float distance = Vector3::Distance(Vector3{0, 3, 4}, Vector3{0, 1.6f, 0});
    camera->transform().SetRotation(Quaternion::Euler(-50, 90, 0));  // looking right and steeply up
    Time::timeScale = 0;  // it follows in a paused game too
    Frames(120);
    ExpectNear(panel->transform().position(), {distance, 3, 0}, 1e-2f);
}

TEST_F(HeadControlsTest, TheFlyThroughTurnsWithTheRightButtonAndMovesWithTheArrows) {
    auto* fly = MakeWith<Quorin::XR::EditorCameraMovement>("Camera");
    app.SetFrameTime(0.1);
    Frames(1);
    InputFeed::SetMousePosition({100, 100});
    Frames(1);
    InputFeed::SetMousePosition({200, 100});  // no button: no turn
    Frames(1);
    EXPECT_NEAR(Yaw(fly->transform()), 0, 1e-3f);
    InputFeed::PressMouseButton(1);
    InputFeed::SetMousePosition({300, 150});  // 100 right, 50 up at 0.2 degrees a pixel
    Frames(1);
    EXPECT_NEAR(Yaw(fly->transform()), 20, 1e-2f);
    EXPECT_NEAR(Pitch(fly->transform()), 10, 1e-2f);
    InputFeed::ReleaseMouseButton(1);
    fly->transform().SetRotation(Quaternion::identity());
    InputFeed::PressKey(KeyCode::UpArrow);
    Frames(10);  // 1 s at 10 units a second
    ExpectNear(fly->transform().position(), {0, 0, 10}, 1e-3f);
}

}  // namespace
}  // namespace zentara::test
