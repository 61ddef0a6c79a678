// The joystick mapping: readings through it, the stored text, the scans and the remote's buttons.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputFeed.h"
#include "platform/log/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "xr/JoystickInput.h"

using namespace platform;
using J = Quorin::XR::JoystickInput;

namespace zentara::test {
namespace {

// Checks a static mapping from logical buttons and axes to raw joystick ones: reading through it,
// storing it as text under the joystick's name, and learning entries by scanning for what is
// pressed or moved. Tests feed raw input through InputFeed, run a frame so that it is seen, and
// then query the mapping. The mapping arrays are shared by the whole process, so the fixture
// resets them before and after each test, and it gives the preferences a temporary folder.
class JoystickInputTest : public EngineTest {
protected:
    JoystickInputTest() {
        PlayerPrefs::Open(dir.path());
        J::ResetMapping();
        InputFeed::ConnectJoystick("Pad X");
        Frames(1);  // the joystick is seen from the next frame
    }
    // Members are destroyed after this body, so the store is closed while the folder held by dir
    // still exists.
    ~JoystickInputTest() override {
        J::ResetMapping();
        PlayerPrefs::Close();
    }
    static std::string Key() { return "Quorin_joystickPrefs_Pad X"; }
    static void Press(int button) { InputFeed::PressKey(JoystickButtonKey(button)); }
    static void Release(int button) { InputFeed::ReleaseKey(JoystickButtonKey(button)); }

    zentara::testing::TempDir dir;
};

// Three runs of twenty: raw button numbers, axis numbers, then signs. Entry i starts as button i
// and axis i + 1, with sign 1 except for entry 1, which starts reversed. The last number has its
// semicolon too, so counting semicolons counts numbers.
constexpr const char* kInitialText =
    "0;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;"
    "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;"
    "1;-1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;";

TEST_F(JoystickInputTest, TheInitialMappingIsStoredAsSixtyNumbersUnderTheJoysticksName) {
    EXPECT_EQ(J::currentJoystickName(), "Pad X");
    J::SaveJoystickPrefs();
    const std::string text = PlayerPrefs::GetString(Key());
    EXPECT_EQ(text, kInitialText);
    EXPECT_EQ(std::count(text.begin(), text.end(), ';'), 60);
}

TEST_F(JoystickInputTest, WithoutAJoystickTheKeyIsThePrefixAlone) {
    InputFeed::DisconnectJoystick("Pad X");
    Frames(1);
    EXPECT_EQ(J::currentJoystickName(), "");
    J::SaveJoystickPrefs();
    EXPECT_TRUE(PlayerPrefs::HasKey("Quorin_joystickPrefs_"));
    EXPECT_EQ(J::ScanAndSetupButton(J::Button::A), -1);
}

TEST_F(JoystickInputTest, LoadingReplacesTheEntriesTheTextHasAndKeepsTheRest) {
    EXPECT_FALSE(J::LoadJoystickPrefs());  // nothing stored: nothing changes
    EXPECT_EQ(J::joystickButtons[0], 0);
    // Only the twenty button numbers are given, with entry i set to 19 - i. The text ends before
    // the axes and signs, so those keep their initial values.
    PlayerPrefs::SetString(Key(), "19;18;17;16;15;14;13;12;11;10;9;8;7;6;5;4;3;2;1;0;");
    EXPECT_TRUE(J::LoadJoystickPrefs());
    EXPECT_EQ(J::joystickButtons[0], 19);
    EXPECT_EQ(J::joystickButtons[19], 0);
    EXPECT_EQ(J::joystickAxis[0], 1);
    EXPECT_EQ(J::joystickAxisDir[1], -1);

    // Round trip of a whole mapping.
    J::joystickAxis[3] = 7;
    J::joystickAxisDir[3] = -1;
    J::SaveJoystickPrefs();
    J::ResetMapping();
    EXPECT_TRUE(J::LoadJoystickPrefs());
    EXPECT_EQ(J::joystickAxis[3], 7);
    EXPECT_EQ(J::joystickAxisDir[3], -1);
    EXPECT_EQ(J::joystickButtons[0], 19);
}

TEST_F(JoystickInputTest, APartThatIsNotANumberKeepsItsEntryAndIsReportedOnce) {
    LogCapture log;
    std::string text = kInitialText;
    text.replace(0, 4, "5;x;");                   // raw button of B is not a number
    // The part starts like a number, but the trailing x disqualifies all of it; no leading portion
    // is used.
    text.replace(text.size() - 2, 2, "1e9x;");    // nor is the last sign
    PlayerPrefs::SetString(Key(), text);
    // Both presets differ from the initial value 1, so the checks can tell a kept entry from one
    // that was reset.
    J::joystickButtons[1] = 4;
    J::joystickAxisDir[19] = -1;
    EXPECT_TRUE(J::LoadJoystickPrefs());
    EXPECT_EQ(J::joystickButtons[0], 5);
    EXPECT_EQ(J::joystickButtons[1], 4);
    EXPECT_EQ(J::joystickAxisDir[19], -1);
    EXPECT_EQ(J::joystickAxis[19], 20);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("Quorin_joystickPrefs_Pad X"), std::string::npos);
}

TEST_F(JoystickInputTest, ReadingsGoThroughTheMappingAndTheStandardAxes) {
    InputFeed::SetAxis("Axis2", 0.5f);
    InputFeed::SetAxis("Axis3", -0.25f);
    Frames(1);
    // Vertical1 is entry 1, which reads Axis2 with sign -1: 0.5 becomes -0.5, and the standard
    // Vertical axis is added on top. Scroll reads Axis3 with sign 1, so -0.25 passes unchanged.
    EXPECT_FLOAT_EQ(J::GetJoystickAxis(J::Axis::Vertical1), -0.5f + Input::GetAxis("Vertical"));
    EXPECT_FLOAT_EQ(J::GetJoystickAxis(J::Axis::Scroll), -0.25f);
    EXPECT_TRUE(J::GetJoystickAnyAxis());
    J::joystickAxis[static_cast<int>(J::Axis::Scroll)] = 5;
    EXPECT_FLOAT_EQ(J::GetJoystickAxis(J::Axis::Scroll), 0);
}

TEST_F(JoystickInputTest, AScreenTapIsButtonAAndRightControlOnly) {
    InputFeed::PressMouseButton(0);
    Frames(1);
    for (int b = 0; b < J::kCount; ++b) {
        const bool tapButton = b == 0 || b == 5;
        EXPECT_EQ(J::GetJoystickButton(static_cast<J::Button>(b)), tapButton) << b;
        EXPECT_EQ(J::GetJoystickButtonDown(static_cast<J::Button>(b)), tapButton) << b;
    }
    EXPECT_TRUE(J::GetJoystickAnyButtonDown());
    InputFeed::ReleaseMouseButton(0);
    Frames(1);
    EXPECT_TRUE(J::GetJoystickButtonUp(J::Button::RightControl));
    EXPECT_FALSE(J::GetJoystickButtonUp(J::Button::B));
}

TEST_F(JoystickInputTest, ButtonsAreReadThroughTheMapping) {
    J::joystickButtons[static_cast<int>(J::Button::X)] = 7;
    Press(7);
    Frames(1);
    EXPECT_TRUE(J::GetJoystickButtonDown(J::Button::X));
    EXPECT_TRUE(J::GetJoystickButton(J::Button::Start));  // Start still reads raw 7 as well
    EXPECT_FALSE(J::GetJoystickButton(J::Button::Y));
    Release(7);
    Frames(1);
    EXPECT_TRUE(J::GetJoystickButtonUp(J::Button::X));
}

TEST_F(JoystickInputTest, ScansLearnWhatMovesAndSaveAtOnce) {
    EXPECT_EQ(J::ScanAndSetupAxis(J::Axis::Horizontal2), -1);
    EXPECT_FALSE(PlayerPrefs::HasKey(Key()));  // nothing found, nothing saved
    InputFeed::SetAxis("Axis6", -0.9f);
    Frames(1);
    // The scan returns a zero-based index, 5, while the mapping stores the axis number, 6, as it
    // appears in the name Axis6.
    EXPECT_EQ(J::ScanAndSetupAxis(J::Axis::Horizontal2), 5);
    EXPECT_EQ(J::joystickAxis[3], 6);
    EXPECT_EQ(J::joystickAxisDir[3], 1);  // whatever way it moved
    EXPECT_EQ(PlayerPrefs::GetString(Key()), J::MappingText());

    struct Case {
        float reading;
        bool forward;
        float sign;
    };
    // The stored sign makes a forward move read positive and a backward one negative. A raw -0.8
    // taught as forward needs -1 to become 0.8; taught as backward it needs 1 to stay -0.8.
    for (Case c : {Case{0.8f, true, 1}, {-0.8f, true, -1}, {-0.8f, false, 1}, {0.8f, false, -1}}) {
        J::ResetMapping();
        // Axis6 still holds -0.9 from the scan above, so it is put to rest to leave Axis9 as the
        // one the scan can find.
        InputFeed::SetAxis("Axis6", 0);
        InputFeed::SetAxis("Axis9", c.reading);
        Frames(1);
        EXPECT_EQ(J::ScanAndSetupAxisDir(J::Axis::Vertical3, c.forward), 8);
        EXPECT_EQ(J::joystickAxis[6], 9);
        EXPECT_EQ(J::joystickAxisDir[6], c.sign);
    }

    Press(11);
    Frames(1);
    EXPECT_EQ(J::ScanAndSetupButton(J::Button::Y), 11);
    Frames(1);  // still held, not freshly pressed: it still counts
    EXPECT_EQ(J::ScanAndSetupButton(J::Button::B), 11);
    EXPECT_EQ(J::joystickButtons[3], 11);
    EXPECT_EQ(J::joystickButtons[1], 11);
}

TEST_F(JoystickInputTest, TheRemotesFixedMapping) {
    using Q = J::QuorinJoystick;
    InputFeed::SetAxis("Axis1", 0.5f);
    InputFeed::SetAxis("Axis2", -0.25f);
    Press(3);
    Frames(1);
    // Here Vertical comes from Axis1 and Horizontal from Axis2, both negated, unlike the initial
    // mapping, where Vertical1 reads Axis2.
    EXPECT_FLOAT_EQ(J::FibAxis(Q::Vertical), -0.5f);
    EXPECT_FLOAT_EQ(J::FibAxis(Q::Horizontal), 0.25f);
    EXPECT_TRUE(J::FibButton(Q::ButRight));
    EXPECT_TRUE(J::FibButton(Q::ButDown));  // the same key
    EXPECT_TRUE(J::FibButtonDown(Q::ButDown));
    // A button read as an axis gives 1 while held. The reverse, an axis asked for as a button,
    // gives false.
    EXPECT_FLOAT_EQ(J::FibAxis(Q::ButDown), 1);
    EXPECT_FALSE(J::FibButton(Q::ButLeft));
    EXPECT_FALSE(J::FibButton(Q::Vertical));
    Press(10);
    Frames(1);
    EXPECT_TRUE(J::FibButtonDown(Q::ButPower));
    EXPECT_FLOAT_EQ(J::FibAxis(Q::ButPower), 1);
    EXPECT_FLOAT_EQ(J::FibAxis(static_cast<Q>(42)), 0);
    Release(3);
    Frames(1);
    EXPECT_TRUE(J::FibButtonUp(Q::ButRight));
}

}  // namespace
}  // namespace zentara::test
