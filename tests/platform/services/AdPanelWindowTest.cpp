// The ads as a player sees them in a real window: the panel covers the screen, the banner sits
// at the bottom. Skipped where no window can be opened (CI runs it under Xvfb).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/app/desktop/DesktopFixture.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/MobileAds.h"
#include "platform/services/VideoAdsSdk.h"
#include "platform/settings/Settings.h"

using namespace platform;

namespace {

class AdPanelWindowTest : public zentara::test::DesktopTest {
protected:
    DesktopOptions Options() const override {
        DesktopOptions o = DesktopTest::Options();
        o.fixedFrameSeconds = 0.02;  // SDK answers come on stepped time
        o.hidden = true;
        return o;
    }
    void SetUp() override {
        Settings::Reset();
        Settings::LoadShipped();
        DesktopTest::SetUp();
    }
    void TearDown() override {
        DesktopTest::TearDown();
        Settings::Reset();
    }
    static int Channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xff); }
    /// Where a screenshot goes when ZENTARA_SHOT_DIR names a directory (for a person to look at).
    void MaybeKeep(const std::string& name) {
        if (const char* dir = std::getenv("ZENTARA_SHOT_DIR")) app->WriteScreenshot(std::string(dir) + "/" + name);
    }
};

TEST_F(AdPanelWindowTest, TheBannerSitsAtTheBottomAndTheFullScreenAdCoversEverything) {
    MakeCamera("Camera", CameraClearFlags::SolidColor, Color(0, 0.6f, 0, 1));
    MobileAds::Initialize("app");
    auto banner = MobileAds::BannerView::Create("unit", MobileAds::AdSize::Banner, MobileAds::AdPosition::Bottom);
    banner->LoadAd({});
    Frames(60);
    gl::Image frame = app->ReadFrame();
    MaybeKeep("ad-banner.png");
    const std::uint32_t bottom = frame.Rgb(frame.width / 2, frame.height - 3);
    const std::uint32_t middle = frame.Rgb(frame.width / 2, frame.height / 2);
    EXPECT_GT(Channel(bottom, 16), 200) << "the yellow strip at the bottom";
    EXPECT_LT(Channel(middle, 16), 30) << "the game shows above it";
    EXPECT_GT(Channel(middle, 8), 120);

    VideoAdsSdk::Initialize("game", true);
    Frames(60);
    VideoAdsSdk::Show({});
    Frames(2);
    frame = app->ReadFrame();
    MaybeKeep("ad-panel.png");
    const std::uint32_t covered = frame.Rgb(frame.width / 4, frame.height * 3 / 4);
    EXPECT_LT(Channel(covered, 8), 40) << "the game is hidden behind the ad";
    EXPECT_GT(Channel(covered, 0), Channel(covered, 8)) << "the panel's dark blue";
    Frames(5 * 50 + 5);
    EXPECT_FALSE(AdNetwork::showingFullScreen());
    Frames(1);
    frame = app->ReadFrame();
    EXPECT_GT(Channel(frame.Rgb(frame.width / 4, frame.height * 3 / 4), 8), 120) << "the game is back";
}

}  // namespace
