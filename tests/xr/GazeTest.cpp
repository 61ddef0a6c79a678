// The gaze pointer on a camera looking at world-space UI elements with colliders.
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "support/EngineFixture.h"
#include "xr/VRInteractive.h"
#include "xr/VRRaycaster.h"

using namespace platform;
using Quorin::XR::VRInteractive;
using Quorin::XR::VRRaycaster;

namespace zentara::test {
namespace {

class GazeTest : public EngineTest {
protected:
    GazeTest() {
        app.SetFrameTime(0.1);  // ten frames a second of real time: the dwell is counted in frames
        GameObject* head = Make("Camera");
        bar = Make("GazeBar")->AddComponent<Image>();
        bar->type = Image::Type::Filled;
        gaze = head->AddComponent<VRRaycaster>();
        gaze->progressBar = bar;
        gaze->audioSource = head->AddComponent<AudioSource>();
        gaze->audioSource->playOnAwake = false;
        gaze->gazeOverClip = AudioClip::Tone("GazeOver", 440, 0.1f);
        gaze->gazeSelectClip = AudioClip::Tone("GazeSelect", 660, 0.1f);
    }

    /// A button 10 units ahead at x, with a collider, gazeable unless told otherwise.
    Button* Element(const std::string& name, float x, bool interactive = true) {
        GameObject* go = Make(name);
        go->transform().SetPosition({x, 0, 10});
        go->AddComponent<BoxCollider>()->size = {2, 2, 0.2f};
        auto* button = go->AddComponent<Button>();
        button->onClick.AddListener([this, name] { clicks.push_back(name); });
        if (interactive) go->AddComponent<VRInteractive>()->Button = true;
        return button;
    }
    void LookAt(float x) { gaze->transform().LookAt(Vector3{x, 0, 10}); }
    /// Looks away through the starting second, then moves the gaze onto x: runs up to the
    /// first frame of that gaze.
    void StartGazing(float x = 0) {
        LookAt(kAway);
        while (Time::realtimeSinceStartup < 1.15) Frames(1);
        LookAt(x);
        Frames(1);
        ASSERT_NE(gaze->gazed(), nullptr);
        ASSERT_TRUE(gaze->dwelling());
    }
    /// Off everything for a frame, then back on x.
    void LeaveAndComeBack(float x) {
        LookAt(kAway);
        Frames(1);
        LookAt(x);
    }
    static constexpr float kAway = 40;

    VRRaycaster* gaze;
    Image* bar;
    std::vector<std::string> clicks;
};

TEST_F(GazeTest, NothingHappensInTheFirstSecond) {
    Element("Play", 0);
    // The margin absorbs rounding: ten steps of 0.1 can add up to just under 1.0, and the loop
    // would then run one frame too many, in which the gaze may already begin.
    while (Time::realtimeSinceStartup < 1.0 - 1e-6) {
        Frames(1);
        EXPECT_EQ(gaze->gazed(), nullptr);
        EXPECT_FALSE(bar->enabled() && bar->fillAmount() > 0);
    }
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(RunUntil([&] { return gaze->gazed() != nullptr; }, 2));
}

TEST_F(GazeTest, TheBarFillsInASecondOfRealTimeAndTheClickComesTheFrameAfter) {
    Element("Play", 0);
    StartGazing();
    EXPECT_TRUE(bar->enabled());
    EXPECT_NEAR(bar->fillAmount(), 0.1f, 1e-4f);
    EXPECT_EQ(Audio::PlayCount("GazeOver"), 1);
    Frames(9);  // the bar is full now, but not yet pressed
    EXPECT_NEAR(bar->fillAmount(), 1.0f, 1e-4f);
    EXPECT_TRUE(clicks.empty());
    Frames(1);
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    EXPECT_EQ(Audio::PlayCount("GazeSelect"), 1);
    EXPECT_EQ(Audio::PlayCount("GazeOver"), 1);  // still the same gaze
}

TEST_F(GazeTest, AHeldGazePressesOnceAndAgainOnlyAfterLeavingAndComingBack) {
    Element("Play", 0);
    StartGazing();
    Frames(24);  // 2.5 s on the button
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_FALSE(bar->enabled()) << "no bar fills toward a press that cannot come";
    LeaveAndComeBack(0);
    Frames(11);
    EXPECT_EQ(clicks.size(), 2u);
}

// The gaze acts only where it moved: a button under it when the screen came up, or one that
// comes up under it, waits for the gaze to leave and return.
TEST_F(GazeTest, AButtonUnderTheRestingGazeWaitsForTheGazeToEnterIt) {
    struct Case {
        const char* name;
        bool appearsLater;  // shown after the gaze woke, where it already looks
    };
    for (const Case& c : {Case{"RestingWhenTheScreenOpens", false}, Case{"AppearingUnderTheGaze", true}}) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        const int soundsBefore = Audio::PlayCount("GazeOver");
        Button* button = Element(c.name, 0);
        if (c.appearsLater) {
            button->gameObject().SetActive(false);
            Frames(20);
            button->gameObject().SetActive(true);
        }
        Frames(60);  // six seconds on it
        EXPECT_TRUE(clicks.empty());
        EXPECT_FALSE(gaze->dwelling());
        EXPECT_FALSE(bar->enabled());
        EXPECT_EQ(Audio::PlayCount("GazeOver"), soundsBefore);
        LeaveAndComeBack(0);
        Frames(11);
        EXPECT_EQ(clicks, std::vector<std::string>{c.name});
        button->gameObject().SetActive(false);
        Frames(1);
    }
}

TEST_F(GazeTest, TheBarFillsAsFastWhileTheGameIsPaused) {
    Element("Play", 0);
    StartGazing();
    Time::timeScale = 0;
    Frames(10);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(GazeTest, AColliderWithoutVRInteractiveIsLikeNoHit) {
    Element("Plain", 0, false);
    Element("Play", 5);
    StartGazing(5);
    Frames(3);
    LookAt(0);
    Frames(1);
    EXPECT_EQ(gaze->gazed(), nullptr);
    EXPECT_FALSE(bar->enabled());
    EXPECT_EQ(bar->fillAmount(), 0.0f);
    Frames(20);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(GazeTest, MovingStraightToAnotherElementRestartsTheBarWithoutTheSound) {
    Element("Left", -1.2f);
    Element("Right", 1.2f);
    StartGazing(-1.2f);
    Frames(5);
    LookAt(1.2f);
    Frames(1);
    EXPECT_NEAR(bar->fillAmount(), 0.1f, 1e-4f);
    EXPECT_EQ(Audio::PlayCount("GazeOver"), 1);
    Frames(10);
    EXPECT_EQ(clicks, std::vector<std::string>{"Right"});
    LeaveAndComeBack(1.2f);  // away from everything, then back: a new gaze, a new sound
    Frames(1);
    EXPECT_EQ(Audio::PlayCount("GazeOver"), 2);
}

TEST_F(GazeTest, ATogglePartFlipsAndAnElementWithBothIsAButton) {
    GameObject* go = Make("Sound");
    go->transform().SetPosition({0, 0, 10});
    go->AddComponent<BoxCollider>()->size = {2, 2, 0.2f};
    auto* toggle = go->AddComponent<Toggle>();
    toggle->SetIsOn(true);
    auto* item = go->AddComponent<VRInteractive>();
    item->Toggle = true;
    StartGazing();
    Frames(10);
    EXPECT_FALSE(toggle->isOn());
    LeaveAndComeBack(0);
    Frames(11);
    EXPECT_TRUE(toggle->isOn());

    auto* button = go->AddComponent<Button>();
    int pressed = 0;
    button->onClick.AddListener([&] { ++pressed; });
    item->Button = true;
    LeaveAndComeBack(0);
    Frames(11);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(GazeTest, RangeLimitsTheRay) {
    Element("Far", 0);
    gaze->rayCastRange = 5;
    // Three seconds cover the starting second and a full dwell, so the absent press comes from the
    // range of 5 against a collider 10 units away.
    Frames(30);
    EXPECT_EQ(gaze->gazed(), nullptr);
    EXPECT_TRUE(clicks.empty());
}

}  // namespace
}  // namespace zentara::test
