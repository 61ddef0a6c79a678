// The S key: one capture of the main camera per press into the desktop's Screenshots folder,
// numbered from index + 1, the folder made when missing, the camera back on the screen after.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/input/InputFeed.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageConversion.h"
#include "platform/storage/FileIO.h"
#include "platform/storage/UserFolders.h"
#include "social/ScreenshotEditor.h"
#include "social/SocialFixture.h"

namespace zentara::test {
namespace {

using namespace platform;

// Presses S in a headless engine and checks the PNG files that land under the test's temporary
// home. The constructor builds a scene with one tagged camera and one editor; a test then changes
// the index, the camera or the disk, calls PressS, and compares the folder through Shots. The
// editor's index carries the last number used from one press to the next. A separate test at the
// end checks the parser that finds the desktop folder, with no scene at all.
class ScreenshotEditorTest : public SocialTest {
protected:
    ScreenshotEditorTest() {
        GameObject* eye = Make("Main Camera");
        // The tag, not the object's name, makes this the camera to capture: a test below takes
        // only the tag away and no picture is made.
        eye->tag = "MainCamera";
        camera = eye->AddComponent<Camera>();
        editor = MakeWith<ScreenshotEditor>("ScreenshotEditor");
    }
    void PressS() {
        InputFeed::TapKey(KeyCode::S);
        // Without the second frame the key would still be down, and a following PressS would not
        // count as a new press.
        Frames(2);  // down, then up again
    }
    // File names in text order, or an empty list when the folder does not exist. Directory order
    // is unspecified, hence the sort; as text "_10" would come before "_2", so expected lists need
    // numbers of equal length.
    std::vector<std::string> Shots(const std::string& folder) const {
        std::vector<std::string> names;
        if (!std::filesystem::is_directory(folder)) return names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Both objects belong to the scene; a test that destroys one must set its pointer anew before
    // using it.
    Camera* camera = nullptr;
    ScreenshotEditor* editor = nullptr;
};

TEST_F(ScreenshotEditorTest, NumbersCountUpFromIndexAndTheMissingFolderIsMade) {
    struct Case {
        int startIndex;
        std::vector<std::string> names;
    };
    const std::string folder = home / "Desktop/Screenshots";
    for (const Case& c : {Case{0, {"Screenshot_1280x720_1.png", "Screenshot_1280x720_2.png"}},
                          Case{41, {"Screenshot_1280x720_42.png", "Screenshot_1280x720_43.png"}}}) {
        // Each round starts without the folder, so the files of the round before cannot shift the
        // numbers: index 41 gives 42 and 43 and ends at 43.
        std::filesystem::remove_all(home / "Desktop");
        editor->index = c.startIndex;
        PressS();
        EXPECT_EQ(camera->targetTexture, nullptr) << "the camera draws to the screen again";
        PressS();
        EXPECT_EQ(Shots(folder), c.names);
        EXPECT_EQ(editor->index, c.startIndex + 2);
    }
    auto bytes = FileIO::ReadAllBytes(folder + "/Screenshot_1280x720_43.png");
    ASSERT_TRUE(bytes);
    // Offset 25 follows the 8-byte signature, the 8 bytes of chunk length and type, width and
    // height at 16 to 23, and the bit depth at 24.
    EXPECT_EQ((*bytes)[25], 6) << "PNG colour type: RGBA";
    auto picture = Texture2D::Create(1, 1);
    ASSERT_TRUE(ImageConversion::LoadImage(*picture, *bytes));
    EXPECT_EQ(picture->width(), 1280);
    EXPECT_EQ(picture->height(), 720);
}

TEST_F(ScreenshotEditorTest, TheCaptureIsTheMainCamerasPicture) {
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(1, 0, 0, 1);  // headless cameras draw their clear colour
    PressS();
    auto bytes = FileIO::ReadAllBytes(home / "Desktop/Screenshots/Screenshot_1280x720_1.png");
    ASSERT_TRUE(bytes);
    auto picture = Texture2D::Create(1, 1);
    ASSERT_TRUE(ImageConversion::LoadImage(*picture, *bytes));
    // The centre of a 1280x720 picture. Exact equality works because components of 0 and 1 survive
    // 8-bit storage without rounding.
    EXPECT_EQ(picture->GetPixel(640, 360), Color(1, 0, 0, 1));
}

TEST_F(ScreenshotEditorTest, TheDesktopOfUserDirsIsUsed) {
    // The fixture points XDG_CONFIG_HOME at this config folder and HOME at the temporary home, so
    // $HOME expands to a path inside it.
    home.Write("config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    PressS();
    EXPECT_EQ(Shots(home / "Schreibtisch/Screenshots"), std::vector<std::string>{"Screenshot_1280x720_1.png"});
    EXPECT_FALSE(std::filesystem::exists(home / "Desktop"));
}

TEST_F(ScreenshotEditorTest, AFailedWriteLeavesTheCameraOnTheScreen) {
    // A plain file under this name keeps the Screenshots folder from being created, so the capture
    // cannot be saved.
    home.Write("Desktop", "a file where the desktop folder belongs");
    PressS();
    EXPECT_EQ(camera->targetTexture, nullptr);
    EXPECT_EQ(editor->index, 0) << "no file, no number used";
    // The next capture, once the folder can be made, is written.
    std::filesystem::remove(home / "Desktop");
    PressS();
    EXPECT_EQ(Shots(home / "Desktop/Screenshots"), std::vector<std::string>{"Screenshot_1280x720_1.png"});
}

// Every scene and every run starts counting again: the numbers already on the desktop are
// skipped, whichever run or scene wrote them, and no earlier file is replaced.
TEST_F(ScreenshotEditorTest, ANewSceneOrRunTakesTheNextFreeNumber) {
    const std::string folder = home / "Desktop/Screenshots";
    PressS();
    PressS();
    const auto firstRun = FileIO::ReadAllBytes(folder + "/Screenshot_1280x720_1.png");
    ASSERT_TRUE(firstRun);
    Destroy(&editor->gameObject());  // the next scene (or the next run) has an editor of its own
    Frames(1);
    // Leaves a gap at 3: the new editor passes 1 and 2 and takes 3, then passes 4 and takes 5.
    home.Write("Desktop/Screenshots/Screenshot_1280x720_4.png", "someone else's picture");
    camera->clearFlags = CameraClearFlags::SolidColor;
    // A different colour from the first run's, so that the byte comparison below can tell the
    // pictures apart.
    camera->backgroundColor = Color(0, 0, 1, 1);
    editor = MakeWith<ScreenshotEditor>("ScreenshotEditor");
    PressS();
    PressS();
    EXPECT_EQ(Shots(folder), (std::vector<std::string>{"Screenshot_1280x720_1.png", "Screenshot_1280x720_2.png",
                                                       "Screenshot_1280x720_3.png", "Screenshot_1280x720_4.png",
                                                       "Screenshot_1280x720_5.png"}));
    EXPECT_EQ(FileIO::ReadAllBytes(folder + "/Screenshot_1280x720_1.png"), firstRun);
    EXPECT_EQ(FileIO::ReadAllText(folder + "/Screenshot_1280x720_4.png"), "someone else's picture");
    EXPECT_NE(FileIO::ReadAllBytes(folder + "/Screenshot_1280x720_5.png"), firstRun) << "the new scene's picture";
    EXPECT_EQ(editor->index, 5);
}

TEST_F(ScreenshotEditorTest, WithoutAMainCameraAPressDoesNothing) {
    camera->gameObject().tag = "Untagged";
    PressS();
    EXPECT_EQ(editor->index, 0);
    EXPECT_TRUE(Shots(home / "Desktop/Screenshots").empty());
}

TEST(UserDirs, TheDesktopLineIsReadAsTheFileRulesAllow) {
    struct Case {
        const char* text;
        const char* desktop;
    };
    for (const Case& c : {
             Case{"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "/home/ada/Desktop"},
             Case{"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\nXDG_DESKTOP_DIR=\"/data/desk\"\n", "/data/desk"},
             Case{"  XDG_DESKTOP_DIR=\"$HOME/My \\\"Desk\\\"\"  \r\n", "/home/ada/My \"Desk\""},
             Case{"XDG_DESKTOP_DIR=\"$HOME\"\n", "/home/ada"},
             Case{"XDG_DESKTOP_DIR=\"Desktop\"\n", ""},           // relative: not allowed
             Case{"XDG_DESKTOP_DIR=$HOME/Desktop\n", ""},         // unquoted
             Case{"XDG_DESKTOP_DIR=\"$HOMEWORK/Desktop\"\n", ""},  // not $HOME
             Case{"# XDG_DESKTOP_DIR=\"/x\"\n", ""},
             Case{"XDG_DESKTOP_DIR=\"/first\"\nXDG_DESKTOP_DIR=\"/second\"\n", "/second"},
         })
        EXPECT_EQ(UserFolders::DesktopFromUserDirs(c.text, "/home/ada"), c.desktop) << c.text;
}

}  // namespace
}  // namespace zentara::test
