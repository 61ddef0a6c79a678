// Sharing the screen: the picture in the cache, the seven lines of the text, "Share" once per
// share, nothing shared when the routine is cut off, and the desktop share panel's buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/device/Application.h"
#include "platform/device/Clipboard.h"
#include "platform/render/ImageConversion.h"
#include "platform/scene/Find.h"
#include "platform/services/NativeShare.h"
#include "platform/services/SharePanel.h"
#include "platform/storage/FileIO.h"
#include "social/NativeShareManager.h"
#include "social/SocialFixture.h"

namespace zentara::test {
namespace {

using namespace platform;

class NativeShareManagerTest : public SocialTest {
protected:
    NativeShareManagerTest() { manager = MakeWith<NativeShareManager>("NativeShareManager"); }

    /// Presses share and runs until the share sheet has `count` requests in all.
    bool ShareAndWait(std::size_t count) {
        // The count is a total over the whole test, not an increment, because requests pile up
        // from one share to the next.
        manager->ShareCurrentScreenshot();
        return RunUntil([&] { return ShareSheet::requests().size() >= count; }, 100);
    }
    // getline drops each line break and yields no extra empty string after a final one, so a text
    // of seven ended lines gives exactly seven entries, empty lines included.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    NativeShareManager* manager = nullptr;
};

TEST_F(NativeShareManagerTest, TheTextHasSevenLinesNamingTheCareerLevel) {
    Settings::SetString("pages.appStorePage", "https://apps.example.com/zentara");
    Settings::SetString("pages.playStorePage", "https://play.example.com/zentara");
    // ShareAndWait presses whatever manager points to, so from here the shares come from the new
    // object.
    manager = MakeWith<NativeShareManager>("NewerManager");  // the store lines are fixed when it is made
    struct Case {
        int level;
        const char* challenge;
    };
    for (Case c : {Case{1, "Can you Beat Me in this Game? I have reached Level 1!"},
                   Case{27, "Can you Beat Me in this Game? I have reached Level 27!"}}) {
        state().playerLevel = c.level;
        // Requests from earlier cases stay in the list, so each case waits for one more than it
        // found.
        const std::size_t before = ShareSheet::requests().size();
        ASSERT_TRUE(ShareAndWait(before + 1)) << "level " << c.level;
        const ShareRequest& shared = ShareSheet::requests().back();
        EXPECT_EQ(shared.subject, "VR AR Zentara");
        EXPECT_EQ(shared.text.back(), '\n');
        // Seven breaks, the last of them the final character, mean that every line is ended, the
        // two empty ones too.
        EXPECT_EQ(std::count(shared.text.begin(), shared.text.end(), '\n'), 7);
        EXPECT_EQ(Lines(shared.text),
                  (std::vector<std::string>{"Experience Gyro Control, VR, AR, AV, Multiplayer In This Amazing Game!", "",
                                            c.challenge, "", "Download All In One Game 'VR AR Zentara' Now!",
                                            "Appstore: https://apps.example.com/zentara",
                                            "GooglePlay: https://play.example.com/zentara"}))
            << "level " << c.level;
        ASSERT_EQ(shared.files.size(), 1u);
        EXPECT_EQ(shared.mimeTypes, std::vector<std::string>{""});  // no mime type given
    }
}

TEST_F(NativeShareManagerTest, TwoSharesInARowOverwriteOneFileAndLogShareTwice) {
    // The first press is not waited for, so the second comes while the first share is still
    // running; both must finish, and both name the same path.
    manager->ShareCurrentScreenshot();
    ASSERT_TRUE(ShareAndWait(2));
    const std::string expected = cacheDir() + "/sharedimg.png";
    EXPECT_EQ(ShareSheet::requests()[0].files, std::vector<std::string>{expected});
    EXPECT_EQ(ShareSheet::requests()[1].files, std::vector<std::string>{expected});
    EXPECT_EQ(Count("Share"), 2);

    // One picture of the whole screen, RGB, and nothing else left in the cache.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(cacheDir())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"sharedimg.png"});
    auto bytes = FileIO::ReadAllBytes(expected);
    ASSERT_TRUE(bytes);
    // The size is checked before byte 25 is read. In a PNG the 8-byte signature, 8 bytes of chunk
    // length and type, 4 of width, 4 of height and 1 of bit depth fill bytes 0 to 24, which puts
    // the colour type at 25.
    ASSERT_GT(bytes->size(), 26u);
    EXPECT_EQ((*bytes)[25], 2) << "PNG colour type: RGB";
    // The 1 × 1 size is only a start: the checks below expect loading to give the texture the
    // picture's own size.
    auto picture = Texture2D::Create(1, 1);
    ASSERT_TRUE(ImageConversion::LoadImage(*picture, *bytes));
    EXPECT_EQ(picture->width(), Screen::width);
    EXPECT_EQ(picture->height(), Screen::height);
}

TEST_F(NativeShareManagerTest, TheShareComesAfterItsWaitsNotAtThePress) {
    manager->ShareCurrentScreenshot();
    Frames(3);  // 0.06 s: still in the first wait
    EXPECT_TRUE(ShareSheet::requests().empty());
    EXPECT_FALSE(std::filesystem::exists(cacheDir() + "/sharedimg.png"));
    // The run stops as soon as the file exists, so the next check looks at the gap between writing
    // and sharing.
    ASSERT_TRUE(RunUntil([&] { return std::filesystem::exists(cacheDir() + "/sharedimg.png"); }, 50));
    EXPECT_TRUE(ShareSheet::requests().empty()) << "the picture is written a tenth of a second before it is shared";
    EXPECT_TRUE(RunUntil([] { return !ShareSheet::requests().empty(); }, 50));
}

TEST_F(NativeShareManagerTest, AShareCutOffByDeactivationSharesNothing) {
    // At 0.02 s a frame these are 0.02 s and 0.16 s into the share.
    for (int framesBefore : {1, 8}) {  // in the first wait; in the second, after the picture
        manager->ShareCurrentScreenshot();
        Frames(framesBefore);
        manager->gameObject().SetActive(false);
        // One second is longer than both waits together, so a routine that had survived the
        // deactivation would have shared by now.
        RunSeconds(1);
        EXPECT_TRUE(ShareSheet::requests().empty()) << framesBefore;
        EXPECT_EQ(Count("Share"), 0) << framesBefore;
        EXPECT_FALSE(SharePanel::current) << framesBefore;
        manager->gameObject().SetActive(true);
    }
}

TEST_F(NativeShareManagerTest, APictureThatCannotBeWrittenIsNotShared) {
    // A regular file in the folder's place makes creating the folder fail whatever rights the test
    // runs with, which removing write permission would not do for root.
    home.Write("cache/zentara", "a file where the cache folder belongs");
    manager->ShareCurrentScreenshot();
    RunSeconds(1);
    EXPECT_TRUE(ShareSheet::requests().empty());
    EXPECT_EQ(Count("Share"), 0);
}

TEST_F(NativeShareManagerTest, TheSharePanelShowsThePictureAndCopiesOpensAndCloses) {
    // The space in the folder name is there for the address check below, where it has to come out
    // as %20. The variable is set before the share, since the picture's path depends on it.
    testing::ScopedEnv spaced("XDG_CACHE_HOME", (home / "my cache").c_str());
    ASSERT_TRUE(ShareAndWait(1));
    // This reference points into the request list and is used only until the second share adds to
    // that list.
    const ShareRequest& shared = ShareSheet::requests().back();
    ASSERT_TRUE(SharePanel::current);
    SharePanel& panel = *SharePanel::current;
    ASSERT_TRUE(panel.picture->sprite);
    EXPECT_EQ(panel.picture->sprite->texture->width(), Screen::width);
    EXPECT_EQ(panel.bodyText->text, shared.text);

    panel.copyTextButton->Press();
    EXPECT_EQ(Clipboard::GetText(), shared.text);
    EXPECT_EQ(panel.statusText->text, "Text copied");
    panel.copyImageButton->Press();
    EXPECT_EQ(Clipboard::copiedImagePath(), shared.files[0]);
    panel.openFolderButton->Press();
    ASSERT_FALSE(Application::openedUrls().empty());
    EXPECT_EQ(Application::openedUrls().back(), "file://" + home.path() + "/my%20cache/zentara");

    // A second share replaces the panel; Close takes it down.
    ASSERT_TRUE(ShareAndWait(2));
    // A frame runs before each count so that the replaced or closed panel has left the scene.
    Frames(1);
    EXPECT_EQ(FindObjectsOfType<SharePanel>().size(), 1u);
    SharePanel::current->closeButton->Press();
    Frames(1);
    EXPECT_TRUE(FindObjectsOfType<SharePanel>().empty());
}

TEST(SharePanelUrl, FolderAddressesEncodeEveryByteOutsideThePlainSet) {
    EXPECT_EQ(SharePanel::FolderUrl("/home/ada/.cache/zentara"), "file:///home/ada/.cache/zentara");
    // The percent sign has to be encoded as well (%25), or the "%e" in the name would read as the
    // start of an escape.
    EXPECT_EQ(SharePanel::FolderUrl("/tmp/a b#c?d%e"), "file:///tmp/a%20b%23c%3Fd%25e");
    // Each é is two bytes in UTF-8, C3 and A9, and each byte gets its own escape.
    EXPECT_EQ(SharePanel::FolderUrl("/tmp/\xC3\xA9t\xC3\xA9"), "file:///tmp/%C3%A9t%C3%A9");
}

}  // namespace
}  // namespace zentara::test
