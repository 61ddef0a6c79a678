// Live camera textures over the synthetic camera, through the engine's frames.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/device/camera/V4l2Source.h"
#include "platform/device/camera/WebCamTexture.h"
#include "platform/settings/Settings.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace zentara::test {
namespace {

class WebCamTextureTest : public EngineTest {
protected:
    // Settings are shared by the whole process, so the camera values set in a test have to be
    // dropped before the next one.
    ~WebCamTextureTest() override { Settings::Reset(); }
    // Asks for the device list anew on each call, so a setting changed between two calls shows in
    // the second.
    static bool Listed(const std::string& name) {
        auto list = WebCamTexture::devices();
        return std::any_of(list.begin(), list.end(), [&](const WebCamDevice& d) { return d.name == name; });
    }
};

TEST_F(WebCamTextureTest, TheSettingsSwitchTheSyntheticBackCameraOn) {
    // Set outright, so the check does not depend on what the setting is by default.
    Settings::Set("camera.synthetic", "false");
    EXPECT_FALSE(Listed("Synthetic Back Camera"));
    Settings::Set("camera.synthetic", "true");
    Settings::Set("camera.syntheticWidth", "320");
    Settings::Set("camera.syntheticHeight", "240");
    Settings::Set("camera.syntheticRotation", "90");
    Settings::Set("camera.syntheticMirrored", "true");
    // The machine may have webcams of its own, so the checks look at the last entry and count
    // relative to them: two webcams give a list of three.
    auto list = WebCamTexture::devices();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.back().name, "Synthetic Back Camera");
    EXPECT_FALSE(list.back().isFrontFacing);
    // Webcams come first.
    EXPECT_EQ(list.size(), camera::ListV4l2Devices().size() + 1);
    // The size asked for is only a wish. The camera delivers 320 by 240, and that is what the
    // texture reports once a frame has run.
    auto cam = WebCamTexture::Create("Synthetic Back Camera", 1280, 720);
    cam->Play();
    Frames(1);
    EXPECT_EQ(cam->width(), 320);
    EXPECT_EQ(cam->height(), 240);
    EXPECT_EQ(cam->videoRotationAngle(), 90);
    EXPECT_TRUE(cam->videoVerticallyMirrored());
}

TEST_F(WebCamTextureTest, APlayingTextureTakesANewPictureEachFrameWhereTheMarkerHasMoved) {
    SyntheticCamera c;
    c.name = "Test Camera";
    c.width = 128;
    c.height = 96;
    WebCamTexture::AddSyntheticCamera(c);
    auto cam = WebCamTexture::Create("Test Camera", 640, 480);
    EXPECT_EQ(cam->width(), 16);  // before it has said its size
    EXPECT_EQ(cam->GetPixel(3, 3), Color::black());
    cam->Play();
    Frames(1);
    ASSERT_TRUE(cam->didUpdateThisFrame());
    ASSERT_EQ(cam->width(), 128);
    // The quarters as the camera sees them (rows bottom to top).
    auto strongest = [&](int x, int y) {
        // Red has to beat both others and green has to beat blue; whatever is left reads as blue,
        // so a grey pixel would give 'b'.
        const Color c = cam->GetPixel(x, y);
        return c.r > c.g && c.r > c.b ? 'r' : c.g > c.b ? 'g' : 'b';
    };
    // The picture is 128 by 96, so its quarters meet at x 64 and y 48: row 80 lies in the upper
    // half and row 40 in the lower one.
    EXPECT_EQ(strongest(10, 80), 'r');   // red top left
    EXPECT_EQ(strongest(120, 80), 'g');  // green top right
    EXPECT_EQ(strongest(10, 40), 'b');   // blue bottom left
    // Collects the columns that are pure white in row 2, near the bottom edge, which is where the
    // moving marker is found.
    auto markerColumns = [&] {
        std::vector<int> xs;
        for (int x = 0; x < cam->width(); ++x)
            if (cam->GetPixel(x, 2) == Color::white()) xs.push_back(x);
        return xs;
    };
    const auto before = markerColumns();
    const auto version = cam->version();
    Frames(1);
    EXPECT_NE(cam->version(), version);
    // Without this, a marker that merely appeared in the second picture would pass the comparison
    // below as movement.
    EXPECT_FALSE(before.empty());
    EXPECT_NE(markerColumns(), before);
    cam->Stop();
    Frames(1);
    EXPECT_FALSE(cam->didUpdateThisFrame());
    EXPECT_FALSE(cam->isPlaying());
}

TEST_F(WebCamTextureTest, ACameraThatIsNotThereSaysSoAndStaysBlack) {
    auto cam = WebCamTexture::Create("No Such Camera", 640, 480);
    // Playing a missing camera is no crash: the texture is not playing, keeps its 16 pixel
    // placeholder width and names the camera in its error.
    cam->Play();
    Frames(2);
    EXPECT_FALSE(cam->isPlaying());
    EXPECT_NE(cam->error().find("No Such Camera"), std::string::npos);
    EXPECT_EQ(cam->width(), 16);
}

}  // namespace
}  // namespace zentara::test
