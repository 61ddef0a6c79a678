// Pictures taken from a real window: the S key's capture of the main camera, the panorama and
// what its middle column shows, and the share panel with the desktop clipboard.
#include <SDL.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "platform/app/desktop/DesktopFixture.h"
#include "platform/app/desktop/DesktopClipboard.h"
#include "platform/input/Input.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PanoramaCapture.h"
#include "platform/services/NativeShare.h"
#include "platform/services/SharePanel.h"
#include "platform/storage/FileIO.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "support/TempDir.h"
#include "social/ScreenshotEditor.h"

namespace zentara::test {
namespace {

using namespace platform;

// Points HOME and the configuration directory at a temporary folder, so captures do not land on
// the real desktop. These members are built before SetUp opens the window, so the app starts with
// the changed environment.
class CaptureTest : public DesktopTest {
protected:
    /// An unlit block of one colour, `size` across, at `position`.
    static void Block(const std::string& name, Vector3 position, float size, Color color) {
        GameObject* block = CreatePrimitive(PrimitiveType::Cube, name);
        block->transform().SetPosition(position);
        block->transform().SetLocalScale({size, size, size});
        Material& m = block->GetComponent<MeshRenderer>()->material();
        // The unlit shader, together with the fog and glow that the base fixture turns off, gives
        // the exact colour on screen, so tests can compare pixels for equality.
        m.shader = "Unlit/Color";
        m.SetColor(color);
    }
    std::vector<std::string> Shots() const {
        std::vector<std::string> names;
        const std::string folder = home / "Desktop/Screenshots";
        // Iterating over a missing directory throws, and the folder may not exist before the first
        // capture; no folder counts as no shots.
        if (!std::filesystem::is_directory(folder)) return names;
        // Directory order is unspecified, so compare the list directly only when at most one file
        // is expected.
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
        return names;
    }

    /// The window's picture written to `picture` and shared with `text`: the share panel is up.
    void Share(const std::string& picture, const std::string& text) {
        MakeCamera("Main Camera", CameraClearFlags::SolidColor, Color::Hex(0x102040));
        Frames(1);
        // WriteScreenshot returns an error on failure, so false means that the file was written. A
        // failed ASSERT leaves only this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_FALSE(app->WriteScreenshot(picture));
        NativeShare().AddFile(picture).SetSubject("VR AR Zentara").SetText(text).Share();
        Frames(2);
        ASSERT_TRUE(SharePanel::current);
    }

    // Declared before the two environment guards because they take their paths from it; members
    // are destroyed in reverse order, so the folder outlives both.
    testing::TempDir home;
    testing::ScopedEnv homeEnv{"HOME", home.path().c_str()};
    testing::ScopedEnv configEnv{"XDG_CONFIG_HOME", (home / "config").c_str()};
};

TEST_F(CaptureTest, KeySWritesTheMainCamerasPictureAndStillReachesTheGame) {
    Camera* camera = MakeCamera("Main Camera", CameraClearFlags::SolidColor, Color::Hex(0x203040));
    camera->gameObject().tag = "MainCamera";
    // The near face is at z = 4 and reaches 1 unit to each side, so the block covers the middle of
    // the picture but leaves the corners to the background.
    Block("Ahead", {0, 0, 5}, 2, Color::Hex(0xff0000));
    GameObject::Create("ScreenshotEditor")->AddComponent<ScreenshotEditor>();
    Frames(1);
    PressKey(SDLK_s);
    Frames(1);
    // Taking the picture does not use up the key press: game code sees it in the same frame.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::S));
    ASSERT_EQ(Shots(), std::vector<std::string>{"Screenshot_320x180_1.png"});
    // A target left on the camera would send later frames into the texture instead of the window.
    EXPECT_EQ(camera->targetTexture, nullptr);
    auto bytes = FileIO::ReadAllBytes(home / "Desktop/Screenshots/Screenshot_320x180_1.png");
    ASSERT_TRUE(bytes);
    // The 1 by 1 size is only a start; LoadImage gives the texture the size of the decoded
    // picture.
    auto picture = Texture2D::Create(1, 1);
    ASSERT_TRUE(ImageConversion::LoadImage(*picture, *bytes));
    EXPECT_EQ(picture->GetPixel(160, 90), Color::Hex(0xff0000));  // the block in the middle
    EXPECT_EQ(picture->GetPixel(5, 5), Color::Hex(0x203040));
    // The frame after is on the screen again.
    Frames(1);
    EXPECT_EQ(app->ReadFrame().Rgb(160, 90), 0xff0000u);
}

TEST_F(CaptureTest, AnSTypedIntoAFieldIsALetterNotAScreenshot) {
    MakeCamera("Main Camera", CameraClearFlags::Skybox)->gameObject().tag = "MainCamera";
    GameObject::Create("ScreenshotEditor")->AddComponent<ScreenshotEditor>();
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    GameObject* fieldObject = GameObject::Create("Name", &root->transform());
    RectTransform::Of(*fieldObject);
    auto* field = fieldObject->AddComponent<InputField>();
    field->ActivateInputField();
    Frames(1);
    PressKey(SDLK_s);
    // The capture test above needs one frame after the key, so two are enough for an unwanted
    // picture to appear.
    Frames(2);
    EXPECT_TRUE(Shots().empty());
}

TEST_F(CaptureTest, ThePanoramasMiddleColumnLooksAlongTheCamerasHeading) {
    Camera* camera = MakeCamera("Main Camera", CameraClearFlags::SolidColor, Color::Hex(0x000000));
    // Each block's near face is 14 units away and 6 to each side, about 23 degrees either way, so
    // neighbours 90 degrees apart leave gaps and the samples hit their centres. There is
    // deliberately no block below.
    Block("North", {0, 0, 20}, 12, Color::Hex(0xff0000));
    Block("East", {20, 0, 0}, 12, Color::Hex(0x00ff00));
    Block("South", {0, 0, -20}, 12, Color::Hex(0x0000ff));
    Block("West", {-20, 0, 0}, 12, Color::Hex(0xffff00));
    Block("Sky", {0, 20, 0}, 12, Color::Hex(0xffffff));
    Frames(1);
    struct Case {
        float heading;
        std::array<std::uint32_t, 4> aroundFromBehind;  // at 0, 1/4, 1/2, 3/4 of the width
    };
    // Columns run clockwise from behind the camera. Facing north gives south, west, north, east:
    // blue, yellow, red, green. Facing east moves the start to west: yellow, red, green, blue.
    for (const Case& c : {Case{0, {0x0000ff, 0xffff00, 0xff0000, 0x00ff00}},
                          Case{90, {0xffff00, 0xff0000, 0x00ff00, 0x0000ff}}}) {
        camera->transform().SetEulerAngles({-30, c.heading, 0});  // the pitch leaves the horizon level
        // The picture is twice as wide as high, 360 by 180 degrees. At 1024 by 512 a quarter turn
        // is 256 columns and the horizon is row 256.
        auto panorama = PanoramaCapture::CaptureTexture(1024, *camera);
        ASSERT_EQ(panorama->width(), 1024);
        ASSERT_EQ(panorama->height(), 512);
        for (int i = 0; i < 4; ++i) {
            // Samples columns 2, 256, 512 and 768. The first is moved off column 0, the seam
            // behind the camera; 2 columns are under one degree, still well inside the block.
            const Color seen = panorama->GetPixel(i * 256 + (i == 0 ? 2 : 0), 256);
            EXPECT_EQ(seen, Color::Hex(c.aroundFromBehind[i])) << "heading " << c.heading << ", quarter " << i;
        }
        // The middle column from the horizon up: what lies ahead, then the sky block overhead.
        EXPECT_EQ(panorama->GetPixel(512, 511), Color::Hex(0xffffff));
        // Rows count from the bottom, so row 0 looks straight down and row 511 straight up.
        EXPECT_EQ(panorama->GetPixel(512, 0), Color::Hex(0x000000)) << "nothing below";
    }
    // The capture's camera drew into its own targets only: the screen still shows the main view.
    Frames(1);
    // Only the main camera is left in the list, so the capture leaves no camera of its own behind.
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{camera});
}

TEST_F(CaptureTest, TheSharePanelCopiesTheTextAndThePictureToTheDesktop) {
    // The block has to stand before Share runs, because Share renders and writes the picture.
    Block("Ahead", {0, 0, 5}, 2, Color::Hex(0xff8000));
    const std::string picture = home / "shared.png";
    ASSERT_NO_FATAL_FAILURE(Share(picture, "line one\nline two\n"));
    ASSERT_FALSE(app->WriteScreenshot(home / "panel.png"));
    // When the variable names a file, the panel's picture is copied there and outlives the
    // temporary folder.
    if (const char* keep = std::getenv("ZENTARA_KEEP_SHOTS")) std::filesystem::copy_file(home / "panel.png", keep,
                                                                                    std::filesystem::copy_options::overwrite_existing);

    SharePanel::current->copyTextButton->Press();
    // SDL hands over a copy of the text that the caller must release with SDL_free.
    char* text = SDL_GetClipboardText();
    EXPECT_STREQ(text, "line one\nline two\n");
    SDL_free(text);

    // The text copy has been checked by now, so a machine without the tool skips only the picture
    // half.
    if (DesktopClipboard::ImageCopyCommand().empty()) GTEST_SKIP() << "no picture clipboard tool here";
    SharePanel::current->copyImageButton->Press();
    EXPECT_EQ(SharePanel::current->statusText->text, "Image copied");
    // Pasting through a separate process shows that other programs can get the picture, not just
    // this one.
    FILE* pasted = popen("xclip -selection clipboard -t image/png -o", "r");
    ASSERT_NE(pasted, nullptr);
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[4096];
    // Appends only the n bytes that arrived, since the last piece is usually short: 10000 bytes
    // come as 4096, 4096 and 1808.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pasted)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    pclose(pasted);
    // The clipboard must hold the file's own bytes, not a picture encoded anew.
    EXPECT_EQ(bytes, FileIO::ReadAllBytes(picture).value());
    SDL_SetClipboardText("");  // the tool that served the picture ends once another owner takes the clipboard
}

// Where the desktop has no folder opener the panel says so, and where the picture is.
TEST_F(CaptureTest, OpenFolderSaysSoWhenNothingCouldOpenTheFolder) {
    ASSERT_NO_FATAL_FAILURE(Share(home / "shared.png", "text\n"));
    std::filesystem::create_directories(home / "empty-path");
    // With PATH reduced to an empty folder no opener can be found, even on a desktop that has one.
    testing::ScopedEnv noOpener("PATH", (home / "empty-path").c_str());
    SharePanel::current->openFolderButton->Press();
    const std::string status = SharePanel::current->statusText->text;
    // Checks only the start of the message, as the reason that follows may differ between systems;
    // the folder is looked for separately.
    EXPECT_EQ(status.rfind("Could not open the folder (xdg-open cannot be started", 0), 0u) << status;
    EXPECT_NE(status.find("the picture is in " + home.path()), std::string::npos) << status;
}

}  // namespace
}  // namespace zentara::test
