/*
 * Drives the touch field, the drag camera and the head tracking through simulated input, frame by
 * frame. While a finger or the mouse presses the field, it measures the pointer's movement per
 * frame; CamDrag turns that into yaw and pitch at 0.2 degrees a pixel, unless the VR or AR mode is
 * on in the saved state. The fixture wires one field to one camera, and tests that need the angles
 * back at zero replace the camera. The last two tests leave the drag aside and check GyroControl
 * against the device and the head tracker.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "persistence/XRSaveManager.h"
#include "platform/device/XRDevice.h"
#include "platform/input/Input.h"
#include "platform/input/InputFeed.h"
#include "platform/math/Mathf.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TempDir.h"
#include "support/EngineFixture.h"
#include "xr/CamDrag.h"
#include "xr/FixedTouchField.h"
#include "xr/GyroControl.h"

using namespace platform;

namespace zentara::test {
namespace {

class CameraControlsTest : public EngineTest {
protected:
    // PlayerPrefs is open before the save manager is made. The field is stretched over the canvas,
    // so the presses at different positions in the tests all land on it.
    CameraControlsTest() {
        PlayerPrefs::Open(dir.path());
        Make("XRSaveManager")->AddComponent<Quorin::XR::SaveManager>();
        Make("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvas = Make("Canvas");
        RectTransform::Of(*canvas);
        canvas->AddComponent<Canvas>();
        GameObject* area = Make("TouchField", &canvas->transform());
        RectTransform::Of(*area).Stretch();
        area->AddComponent<Image>()->color = Color::clear();
        field = area->AddComponent<FixedTouchField>();
        drag = MakeWith<CamDrag>("Camera");
        drag->touchField = field;
    }
    ~CameraControlsTest() override { PlayerPrefs::Close(); }

    // Taken from the view direction instead of CamDrag's own numbers: 0 looks along +z, and
    // positive angles turn towards +x.
    float Yaw() const {
        const Vector3 f = drag->transform().forward();
        return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    }
    // The arcsine gives only -90 to 90, so a pitch of 100 would read as 80; a view past the
    // vertical has to be checked with pitchDegrees().
    float Pitch() const { return std::asin(drag->transform().forward().y) * Mathf::Rad2Deg; }
    /// A fresh CamDrag, at yaw 0 and pitch 0.
    void NewView() {
        Destroy(&drag->gameObject());
        drag = MakeWith<CamDrag>("Camera");
        drag->touchField = field;
    }
    void SetView(bool vr, bool ar) {
        Quorin::XR::SaveManager::Instance->state.vrModeOn = vr;
        Quorin::XR::SaveManager::Instance->state.arModeOn = ar;
    }

    zentara::testing::TempDir dir;
    FixedTouchField* field = nullptr;
    CamDrag* drag = nullptr;
};

TEST_F(CameraControlsTest, HundredPixelsOfDragTurnTheViewTwentyDegrees) {
    struct Case {
        Vector2 move;
        float yaw, pitch;
    };
    const Case cases[] = {{{100, 0}, 20, 0}, {{-100, 0}, -20, 0}, {{0, 100}, 0, 20}, {{0, -50}, 0, -10}};
    for (const Case& c : cases) {
        NewView();
        const Vector2 start{640, 360};
        const int finger = InputFeed::BeginTouch(start);
        // This frame registers the press and its starting point; movement is measured from the
        // next one on.
        Frames(1);
        ASSERT_TRUE(field->Pressed);
        InputFeed::MoveTouch(finger, start + c.move);
        Frames(1);
        EXPECT_EQ(field->TouchDist, c.move);
        EXPECT_NEAR(Yaw(), c.yaw, 1e-3f);
        EXPECT_NEAR(Pitch(), c.pitch, 1e-3f);
        InputFeed::EndTouch(finger);
        Frames(1);
        EXPECT_FALSE(field->Pressed);
        // The distance has to return to zero on release, or the view would go on turning with no
        // finger down.
        EXPECT_EQ(field->TouchDist, Vector2(0, 0));
    }
}

TEST_F(CameraControlsTest, PressWithoutMovementMeasuresNothing) {
    const int finger = InputFeed::BeginTouch({300, 200});
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        EXPECT_TRUE(field->Pressed);
        EXPECT_EQ(field->TouchDist, Vector2(0, 0));
        // The last position stays at the press point, so the difference is zero in every one of
        // the five frames.
        EXPECT_EQ(field->PointerOld, Vector2(300, 200));
    }
    InputFeed::EndTouch(finger);
    Frames(1);
    EXPECT_EQ(Yaw(), 0);
}

TEST_F(CameraControlsTest, AnglesAreNeitherLimitedNorWrapped) {
    const int finger = InputFeed::BeginTouch({640, 100});
    Frames(1);
    InputFeed::MoveTouch(finger, {640, 600});  // 500 px up: 100 degrees, past the vertical
    Frames(1);
    EXPECT_NEAR(drag->pitchDegrees(), 100, 1e-3f);
    // The cosine of 100 degrees is about -0.17, hence the negative z.
    EXPECT_LT(drag->transform().forward().z, 0);  // looking up and over, behind
}

TEST_F(CameraControlsTest, HeadTrackedViewsIgnoreTheDragAndNeverCatchUp) {
    for (auto [vr, ar] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
        NewView();
        SetView(vr, ar);
        const int finger = InputFeed::BeginTouch({640, 360});
        Frames(1);
        // In the plain view this move of 100 pixels each way would add 20 degrees to both yaw and
        // pitch.
        InputFeed::MoveTouch(finger, {740, 460});
        Frames(1);
        EXPECT_EQ(drag->transform().localRotation(), Quaternion::identity());
        SetView(false, false);
        Frames(1);  // the finger rests: nothing of the earlier movement is added now
        EXPECT_EQ(drag->yawDegrees(), 0);
        EXPECT_EQ(drag->pitchDegrees(), 0);
        InputFeed::EndTouch(finger);
        Frames(1);
    }
}

TEST_F(CameraControlsTest, MousePressIsMeasuredWithTheMousePosition) {
    InputFeed::SetMousePosition({500, 300});
    InputFeed::PressMouseButton(0);
    Frames(1);
    ASSERT_TRUE(field->Pressed);
    // From (500, 300) to (520, 290) is +20 and -10 pixels, so 4 degrees to the right and 2 down.
    InputFeed::SetMousePosition({520, 290});
    Frames(1);
    EXPECT_EQ(field->TouchDist, Vector2(20, -10));
    EXPECT_NEAR(Yaw(), 4, 1e-3f);
    EXPECT_NEAR(Pitch(), -2, 1e-3f);
    InputFeed::ReleaseMouseButton(0);
    Frames(1);
    EXPECT_FALSE(field->Pressed);
}

TEST_F(CameraControlsTest, GyroControlSwitchesTheDevicesOwnViewOffButKeepsItLoaded) {
    XRDevice::Load("cardboard");
    ASSERT_TRUE(XRDevice::renderingEnabled());
    MakeWith<Quorin::XR::GyroControl>("Rig");
    Frames(1);
    EXPECT_FALSE(XRDevice::renderingEnabled());
    EXPECT_EQ(XRDevice::loadedDeviceName(), "cardboard");
    // The device state is static and would otherwise stay loaded for later tests.
    XRDevice::ResetForTests();
}

TEST_F(CameraControlsTest, GyroControlAppliesTheHeadTrackingUnchanged) {
    GameObject* head = Make("Head");
    auto* gyro = MakeWith<Quorin::XR::GyroControl>("Rig");
    // With head set, that object is turned; the second GyroControl is given none and turns its own
    // object.
    gyro->head = head;
    auto* own = MakeWith<Quorin::XR::GyroControl>("Self");
    // The first orientation becomes the zero point, so a head already at 90 degrees of yaw leaves
    // the object at identity.
    InputFeed::SetHeadOrientation(Quaternion::Euler(0, 90, 0));  // tracking begins here
    Frames(1);
    EXPECT_EQ(head->transform().localRotation(), Quaternion::identity());
    // The starting turn times a further one: the tracker takes the start off again and leaves
    // Euler(-15, 30, 5), which the last check expects to within 0.01 degrees.
    const Quaternion turned = Quaternion::Euler(0, 90, 0) * Quaternion::Euler(-15, 30, 5);
    InputFeed::SetHeadOrientation(turned);
    Frames(1);
    EXPECT_EQ(head->transform().localRotation(), HeadTracker::rotation());
    EXPECT_EQ(own->transform().localRotation(), HeadTracker::rotation());
    EXPECT_LT(Quaternion::Angle(HeadTracker::rotation(), Quaternion::Euler(-15, 30, 5)), 0.01f);
}

}  // namespace
}  // namespace zentara::test
