// The joystick setup wizard from its resource, taught with fed joystick input.
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "platform/input/InputFeed.h"
#include "platform/scene/Find.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "xr/JoystickInput.h"
#include "xr/JoystickSetup.h"
#include "xr/JoystickSetupParameters.h"
#include "content/ViewRigLinks.h"

using namespace platform;
using J = Quorin::XR::JoystickInput;
using Quorin::XR::JoystickSetup;
using Quorin::XR::JoystickSetupParameters;
using Direction = JoystickSetupParameters::CheckDirection;

namespace zentara::test {
namespace {

// Drives the setup wizard through its steps: each one shows a text and a picture, scans until a
// control is pressed or moved, stores what it learned, and shows a check mark for a second before
// the next. Tests that open the wizard first fill in the parameters' controlsToSetup, then open it
// through the opener or JoystickInput, feed raw input and count frames of 0.1 s. The open wizard
// is reached through a static reference, which turns false once the wizard is gone. The mapping,
// the registered resources and the store are shared too, so the fixture clears or closes them
// after each test.
class JoystickSetupTest : public EngineTest {
protected:
    JoystickSetupTest() {
        app.SetFrameTime(0.1);
        PlayerPrefs::Open(dir.path());
        J::ResetMapping();
        Scenes::RegisterJoystickSetup();
        InputFeed::ConnectJoystick("Pad X");
        Frames(1);  // the joystick is seen from the next frame
        parameters = MakeWith<JoystickSetupParameters>("Parameters");
        opener = MakeWith<Quorin::XR::SetupJoystick>("SetupButton");
    }
    ~JoystickSetupTest() override {
        J::ResetMapping();
        Resources::Clear();
        PlayerPrefs::Close();
    }
    JoystickSetup* Wizard() { return J::joystickSetupGO.get(); }
    // Visibility is judged by the mark's opacity, so a hidden mark must have an alpha other than
    // exactly 1.
    bool CheckShown() { return Wizard()->checkMark->color.a == 1; }
    static void Press(int button) { InputFeed::PressKey(JoystickButtonKey(button)); }
    static void Release(int button) { InputFeed::ReleaseKey(JoystickButtonKey(button)); }

    zentara::testing::TempDir dir;
    JoystickSetupParameters* parameters;
    Quorin::XR::SetupJoystick* opener;
};

TEST_F(JoystickSetupTest, EachStepIsLearnedShownForASecondAndTheLastClosesTheWizard) {
    // The first step brings its own picture and the other two bring none. Those fall back on the
    // wizard's own: pressKeyTex for the button step and moveJoystickTex for the axis step.
    auto stick = Texture2D::Solid(2, 2, Color::red());
    parameters->controlsToSetup = {
        {J::Control::Horizontal2, Direction::CheckBack, stick, "Push the right stick left"},
        {J::Control::A, Direction::Disable, nullptr, "Press A"},
        {J::Control::Scroll, Direction::Disable, nullptr, "Move the wheel"},
    };
    opener->JoystickSetup();
    JoystickSetup* wizard = Wizard();
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->stepCount(), 3);
    EXPECT_TRUE(wizard->GetComponent<Canvas>()->enabled());
    EXPECT_EQ(wizard->desc->text, "Push the right stick left");
    EXPECT_EQ(wizard->picture->texture, stick);
    Frames(5);  // nothing moves: it waits, without a time-out
    EXPECT_TRUE(wizard->isScanning());
    EXPECT_FALSE(CheckShown());

    InputFeed::SetAxis("Axis4", -0.9f);  // the right stick, pushed left: backward
    Frames(1);
    EXPECT_TRUE(CheckShown());
    EXPECT_EQ(J::joystickAxis[static_cast<int>(J::Axis::Horizontal2)], 4);
    EXPECT_EQ(J::joystickAxisDir[static_cast<int>(J::Axis::Horizontal2)], 1);
    // Back to rest, so that the later Scroll step, which also scans the axes, finds Axis12 and not
    // this one.
    InputFeed::SetAxis("Axis4", 0);
    // The mark appeared on the frame that learned the axis, and its second lasts ten more. After
    // nine the step is still 0, and the tenth moves on to step 1.
    Frames(9);
    EXPECT_EQ(wizard->currentStep(), 0);  // the check mark's second
    Frames(1);
    EXPECT_EQ(wizard->currentStep(), 1);
    EXPECT_FALSE(CheckShown());
    EXPECT_EQ(wizard->desc->text, "Press A");
    EXPECT_EQ(wizard->picture->texture, wizard->pressKeyTex);

    Press(6);
    Frames(1);
    Release(6);
    Frames(10);
    EXPECT_EQ(wizard->picture->texture, wizard->moveJoystickTex);
    InputFeed::SetAxis("Axis12", 0.7f);
    Frames(1);
    EXPECT_EQ(J::joystickAxis[static_cast<int>(J::Axis::Scroll)], 12);
    Frames(9);
    EXPECT_TRUE(static_cast<bool>(J::joystickSetupGO));
    Frames(1);  // a second after the last step: gone
    EXPECT_FALSE(static_cast<bool>(J::joystickSetupGO));
    EXPECT_EQ(J::joystickButtons[0], 6);
    // Each step was saved as it was learned: the store holds all three.
    J::ResetMapping();
    ASSERT_TRUE(J::LoadJoystickPrefs());
    EXPECT_EQ(J::joystickButtons[0], 6);
    EXPECT_EQ(J::joystickAxis[static_cast<int>(J::Axis::Scroll)], 12);
    EXPECT_EQ(J::joystickAxis[static_cast<int>(J::Axis::Horizontal2)], 4);
}

TEST_F(JoystickSetupTest, AButtonHeldThroughTwoButtonStepsIsLearnedForBoth) {
    parameters->controlsToSetup = {{J::Control::X, Direction::Disable, nullptr, "X"}, {J::Control::Y, Direction::Disable, nullptr, "Y"}};
    opener->JoystickSetup();
    Press(9);
    // One frame learns X, ten show its check mark, and one learns Y. The button is never released,
    // so the second scan has to accept a held button and not just a fresh press.
    Frames(1 + 10 + 1);
    EXPECT_EQ(J::joystickButtons[static_cast<int>(J::Button::X)], 9);
    EXPECT_EQ(J::joystickButtons[static_cast<int>(J::Button::Y)], 9);
}

TEST_F(JoystickSetupTest, TheSetupButtonDoesNothingWhileAWizardIsOpen) {
    parameters->controlsToSetup = {{J::Control::B, Direction::Disable, nullptr, "B"}};
    opener->JoystickSetup();
    JoystickSetup* first = Wizard();
    opener->JoystickSetup();
    EXPECT_EQ(Wizard(), first);
    EXPECT_EQ(FindObjectsOfType<JoystickSetup>().size(), 1u);
    first->OnClickClose();
    Frames(1);
    EXPECT_FALSE(static_cast<bool>(J::joystickSetupGO));
    opener->JoystickSetup();  // a closed wizard counts as none
    EXPECT_NE(Wizard(), nullptr);
}

TEST_F(JoystickSetupTest, ClosingKeepsWhatWasLearnedAndDropsTheScheduledStep) {
    parameters->controlsToSetup = {{J::Control::B, Direction::Disable, nullptr, "B"}, {J::Control::X, Direction::Disable, nullptr, "X"}};
    opener->JoystickSetup();
    Press(2);
    Frames(1);
    Release(2);
    Wizard()->OnClickClose();
    // The wizard was closed during the check mark's second. Twelve frames run past the ten after
    // which the move to step X was due, so a step still scheduled would have had its turn.
    Frames(12);
    EXPECT_FALSE(static_cast<bool>(J::joystickSetupGO));
    J::ResetMapping();
    ASSERT_TRUE(J::LoadJoystickPrefs());
    // B starts as raw button 1, and the mapping was reset just before loading, so the 2 can only
    // come from the store.
    EXPECT_EQ(J::joystickButtons[static_cast<int>(J::Button::B)], 2);
}

TEST_F(JoystickSetupTest, WithNoStepsTheWizardSaysSoAndWaitsForItsCloseButton) {
    // Two ways to have no steps: the first pass empties the list of an enabled component, and the
    // second keeps one step in the list but disables the component. Both must give a step count of
    // 0.
    for (bool disabled : {false, true}) {
        parameters->controlsToSetup = {{J::Control::A, Direction::Disable, nullptr, "A"}};
        parameters->SetEnabled(!disabled);
        if (!disabled) parameters->controlsToSetup.clear();
        opener->JoystickSetup();
        JoystickSetup* wizard = Wizard();
        ASSERT_NE(wizard, nullptr);
        EXPECT_EQ(wizard->stepCount(), 0);
        // A press that a step for A would have learned. Here nothing is scanning, so the text must
        // stay and the wizard must remain open.
        Press(0);
        Frames(3);
        Release(0);
        EXPECT_EQ(wizard->desc->text, JoystickSetup::kNoSteps);
        EXPECT_FALSE(wizard->isScanning());
        Button* close = nullptr;
        for (Button* b : wizard->gameObject().GetComponentsInChildren<Button>())
            if (b->gameObject().name == "Close") close = b;
        ASSERT_NE(close, nullptr);
        close->Press();
        Frames(1);
        EXPECT_FALSE(static_cast<bool>(J::joystickSetupGO));
    }
}

TEST_F(JoystickSetupTest, TheWizardIsHiddenUntilItStarts) {
    parameters->controlsToSetup = {{J::Control::A, Direction::Disable, nullptr, "A"}};
    // The call returns true when it creates the wizard and false when one already exists, which is
    // then left in place. Creating it does not show it: the canvas stays disabled until the wizard
    // is started.
    ASSERT_TRUE(J::InitializeJoystickSetup());
    EXPECT_FALSE(J::InitializeJoystickSetup());
    EXPECT_FALSE(Wizard()->GetComponent<Canvas>()->enabled());
    Wizard()->SetTitle("PAD X");
    EXPECT_EQ(Wizard()->title->text, "PAD X");
    Wizard()->ClearControls();
    EXPECT_EQ(Wizard()->stepCount(), 0);
}

TEST_F(JoystickSetupTest, AJoystickPluggedInLaterBringsItsStoredMappingAndTheSetupButton) {
    GameObject* button = Make("JoystickButton");
    auto* links = MakeWith<ViewRigLinks>("Links");
    links->joystickOnly = button;
    InputFeed::DisconnectJoystick("Pad X");
    Frames(1);
    EXPECT_FALSE(button->activeSelf());  // nothing to set up
    // The text is stored before the pad is connected, because the mapping is expected on the very
    // frame that first sees the pad. It holds only three numbers, so button entries 0 to 2 become
    // 7, 6 and 5, while entry 3 keeps its initial 3.
    PlayerPrefs::SetString("Quorin_joystickPrefs_Pad Y", "7;6;5;");
    InputFeed::ConnectJoystick("Pad Y");
    Frames(1);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_EQ(J::joystickButtons[0], 7);
    EXPECT_EQ(J::joystickButtons[2], 5);
    EXPECT_EQ(J::joystickButtons[3], 3);
}

}  // namespace
}  // namespace zentara::test
