// The panorama writer: 4086 × 2043 JPEG in the data directory, 3 s of game time after its scene
// starts (no drawing headless; what the picture shows is tested in a real window).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/Camera.h"
#include "platform/render/ImageConversion.h"
#include "platform/storage/FileIO.h"
#include "social/SocialFixture.h"
#include "social/Test.h"

namespace zentara::test {
namespace {

using namespace platform;

class PanoramaTest : public SocialTest {};

TEST_F(PanoramaTest, ThreeSecondsAfterTheStartAPanoramaIsWrittenToTheDataDirectory) {
    GameObject* eye = Make("Main Camera");
    eye->tag = "MainCamera";
    auto* camera = eye->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0, 0, 1, 1);
    MakeWith<::Test>("Test");
    const std::string path = dataDir() + "/Menu.jpeg";
    RunSeconds(2.9);
    EXPECT_FALSE(std::filesystem::exists(path));
    RunSeconds(0.2);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(::Test::PanoramaPath(), path);
    auto bytes = FileIO::ReadAllBytes(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ((*bytes)[0], 0xFF);
    EXPECT_EQ((*bytes)[1], 0xD8) << "a JPEG";
    auto picture = Texture2D::Create(1, 1);
    ASSERT_TRUE(ImageConversion::LoadImage(*picture, *bytes));
    EXPECT_EQ(picture->width(), 4086);
    EXPECT_EQ(picture->height(), 2043);
    // Every view of a camera that clears to blue is blue (up to JPEG's rounding).
    const Color middle = picture->GetPixel(2043, 1021);
    EXPECT_LT(middle.r, 0.1f);
    EXPECT_GT(middle.b, 0.9f);
    // The capture's own camera is gone and never drew into the frame.
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{camera});
}

}  // namespace
}  // namespace zentara::test
