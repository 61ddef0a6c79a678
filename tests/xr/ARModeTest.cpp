// The camera picture as the background: which camera opens, and how the picture is set upright.
#include <gtest/gtest.h>

#include "platform/device/Application.h"
#include "platform/device/camera/WebCamTexture.h"
#include "platform/render/Texture.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/RawImage.h"
#include "support/EngineFixture.h"
#include "support/MathExpect.h"
#include "ui/DisplayMessage.h"
#include "xr/ARMode.h"

using namespace platform;
using Quorin::XR::ARMode;

namespace zentara::test {
namespace {

// Builds an ARMode on a background image with a fitter, and feeds it synthetic cameras. A test
// adds its cameras before running frames, because ARMode picks one when it first runs enabled.
class ARModeTest : public EngineTest {
protected:
    // The background starts with sceneTexture, so a test can tell whether ARMode replaced the
    // picture or left it alone. The caller still has to run a frame before the camera is open.
    ARMode* Passthrough() {
        GameObject* go = Make("Background");
        auto* image = go->AddComponent<RawImage>();
        image->texture = sceneTexture;
        auto* fit = go->AddComponent<AspectRatioFitter>();
        auto* ar = go->AddComponent<ARMode>();
        ar->background = image;
        ar->fit = fit;
        return ar;
    }
    // Describes a camera without registering it; the default 640x480 serves the tests where size
    // does not matter.
    static SyntheticCamera Cam(std::string name, bool front, int width = 640, int height = 480) {
        SyntheticCamera c;
        c.name = std::move(name);
        c.isFrontFacing = front;
        c.width = width;
        c.height = height;
        return c;
    }

    std::shared_ptr<Texture2D> sceneTexture = Texture2D::Solid(4, 4, Color::gray());
};

// The front camera is listed first and must be skipped, and of the two back cameras the earlier
// one wins. The requested size is the screen's, whatever the camera itself delivers.
TEST_F(ARModeTest, TheFirstBackCameraInTheListOpens) {
    WebCamTexture::AddSyntheticCamera(Cam("Front", true));
    WebCamTexture::AddSyntheticCamera(Cam("Back", false));
    WebCamTexture::AddSyntheticCamera(Cam("Back Two", false));
    ARMode* ar = Passthrough();
    Frames(1);
    ASSERT_TRUE(ar->ready());
    EXPECT_EQ(ar->camera()->deviceName(), "Back");
    EXPECT_TRUE(ar->camera()->isPlaying());
    EXPECT_EQ(ar->camera()->requestedWidth(), Screen::width);
    EXPECT_EQ(ar->camera()->requestedHeight(), Screen::height);
    EXPECT_EQ(ar->background->texture, ar->camera());
}

// A front camera does not count: the toast appears for it just as for an empty list. With a back
// camera the panel must be inactive and its text empty.
TEST_F(ARModeTest, WithoutABackCameraAToastSaysThatNoCameraWasFound) {
    struct Case {
        const char* name;
        std::vector<SyntheticCamera> cameras;
        bool toast;
    };
    for (const Case& c : {Case{"None", {}, true}, Case{"OnlyAFrontOne", {Cam("Front", true)}, true},
                          Case{"ABackOne", {Cam("Back", false)}, false}}) {
        SCOPED_TRACE(c.name);
        // Synthetic cameras outlast a case, so the list is emptied first; otherwise the cameras of
        // earlier cases would still be there to choose from.
        WebCamTexture::ResetForTests();
        for (const SyntheticCamera& cam : c.cameras) WebCamTexture::AddSyntheticCamera(cam);
        GameObject* info = Make("Info");
        auto* toast = info->AddComponent<DisplayMessage>();
        toast->infoGo = Make("Panel", &info->transform());
        toast->infoTxt = Make("Text", &toast->infoGo->transform())->AddComponent<Text>();
        ARMode* ar = Passthrough();
        Frames(2);
        EXPECT_EQ(toast->infoGo->activeSelf(), c.toast);
        EXPECT_EQ(toast->infoTxt->text, c.toast ? "No camera was found" : "");
        EXPECT_EQ(ar->ready(), !c.toast);
        Destroy(info);
        Destroy(&ar->gameObject());
        // Lets the destroyed toast and background go before the next case builds its own.
        Frames(1);
    }
}

TEST_F(ARModeTest, TheFitterFollowsTheSizeTheCameraReports) {
    WebCamTexture::AddSyntheticCamera(Cam("Back", false, 1280, 720));
    ARMode* ar = Passthrough();
    Frames(2);  // opened in the first, its first picture in the second
    EXPECT_EQ(ar->camera()->width(), 1280);
    // 1280 / 720 = 1.7777778, taken from the camera's picture and not from the screen.
    EXPECT_FLOAT_EQ(ar->fit->aspectRatio, 1.7777778f);
}

// The image is turned by the negative of the camera's angle and, when mirrored, flipped with a y
// scale of -1. For 90 the image turns by -90 about z, so its right side points down. For 270
// mirrored it turns by -270, which is the same as +90, and is flipped as well.
TEST_F(ARModeTest, ATurnedOrMirroredPictureIsTurnedBackAndFlipped) {
    struct Case {
        int rotation;
        bool mirrored;
    };
    for (Case c : {Case{0, false}, {90, false}, {270, true}, {180, true}}) {
        SCOPED_TRACE(std::to_string(c.rotation) + (c.mirrored ? " mirrored" : ""));
        WebCamTexture::ResetForTests();
        SyntheticCamera cam = Cam("Back", false);
        cam.rotationAngle = c.rotation;
        cam.verticallyMirrored = c.mirrored;
        WebCamTexture::AddSyntheticCamera(cam);
        ARMode* ar = Passthrough();
        Frames(2);
        const Transform& image = ar->background->transform();
        EXPECT_EQ(image.localScale(), (Vector3{1, c.mirrored ? -1.0f : 1.0f, 1}));
        const float back = -static_cast<float>(c.rotation);
        // Compared as the angle between two rotations, because a quaternion and its negative stand
        // for the same rotation and their components would differ.
        EXPECT_NEAR(Quaternion::Angle(image.localRotation(), Quaternion::Euler(0, 0, back)), 0, 0.01f);
        // Checks the same turn on a direction, which shows that it goes the right way about the
        // forward axis.
        ExpectNear(image.localRotation() * Vector3::right(), Quaternion::AngleAxis(back, Vector3::forward()) * Vector3::right());
        Destroy(&ar->gameObject());
        Frames(1);
    }
}

// The loop covers an empty camera list and a front camera alone; both must leave ARMode without a
// camera.
TEST_F(ARModeTest, WithoutABackCameraItStaysIdleAndTheSceneKeepsItsPicture) {
    for (bool frontOnly : {false, true}) {
        WebCamTexture::ResetForTests();
        if (frontOnly) WebCamTexture::AddSyntheticCamera(Cam("Front", true));
        ARMode* ar = Passthrough();
        // A marker that differs from the 640x480 ratio of about 1.333, so a fitter that was
        // written to would show.
        ar->fit->aspectRatio = 1.25f;
        Frames(3);
        EXPECT_FALSE(ar->ready());
        EXPECT_EQ(ar->camera(), nullptr);
        EXPECT_EQ(ar->background->texture, sceneTexture);
        EXPECT_EQ(ar->fit->aspectRatio, 1.25f);
        Destroy(&ar->gameObject());
        Frames(1);
    }
}

// Disabled before its first frame, ARMode must not open a camera at all. Once opened, the camera
// keeps playing while the component is off.
TEST_F(ARModeTest, TheCameraOpensTheFirstTimeItIsEnabledAndStaysOpenWhenDisabled) {
    WebCamTexture::AddSyntheticCamera(Cam("Back", false));
    ARMode* ar = Passthrough();
    ar->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(ar->camera(), nullptr);
    ar->SetEnabled(true);
    Frames(1);
    ASSERT_TRUE(ar->ready());
    auto camera = ar->camera();
    ar->SetEnabled(false);
    Frames(2);
    EXPECT_TRUE(camera->isPlaying());
    ar->SetEnabled(true);
    Frames(1);
    // The same camera object as before: enabling again reuses it instead of opening another.
    EXPECT_EQ(ar->camera(), camera);
}

}  // namespace
}  // namespace zentara::test
