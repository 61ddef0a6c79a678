// JoystickInput: the logical controls of a game controller (axes and buttons by name) read
// through the current JoystickMapping, the mapping stored per joystick name (its text under
// "Quorin_joystickPrefs_" + the joystick's name), scans that learn it from what the player moves,
// the fixed mapping of a small handheld remote (Fib*), and the setup wizard. All state is
// static, for the whole run.
#pragma once

#include <array>
#include <string>

#include "platform/scene/Ref.h"
#include "xr/JoystickMapping.h"

namespace Quorin::XR {

class JoystickSetup;

class JoystickInput {
public:
    enum class QuorinJoystick { Vertical = 0, Horizontal, ButLeft, ButRight, ButUp, ButDown, ButPower };
    enum class Axis {
        Horizontal1 = 0, Vertical1, Scroll, Horizontal2, Vertical2, Horizontal3, Vertical3, Axis8, AnalogLeft,
        AnalogRight, Axis11, Axis12, Axis13, Axis14, Axis15, Axis16, Axis17, Axis18, Axis19, Axis20
    };
    enum class Button {
        A = 0, B, X, Y, LeftControl, RightControl, Back, Start, LeftJoystick, RightJoystick, Button10, Button11,
        Button12, Button13, Button14, Button15, Button16, Button17, Button18, Button19
    };
    /// Both kinds in one list: the axes 0..19, the buttons 100..119.
    enum class Control {
        Horizontal1 = 0, Vertical1, Scroll, Horizontal2, Vertical2, Horizontal3, Vertical3, Axis8, AnalogLeft,
        AnalogRight, Axis11, Axis12, Axis13, Axis14, Axis15, Axis16, Axis17, Axis18, Axis19, Axis20,
        A = 100, B, X, Y, LeftControl, RightControl, Back, Start, LeftJoystick, RightJoystick, Button10, Button11,
        Button12, Button13, Button14, Button15, Button16, Button17, Button18, Button19
    };
    static constexpr int kCount = JoystickMapping::kCount;
    static constexpr const char* kPrefsKey = "Quorin_joystickPrefs_";
    static constexpr const char* kSetupResource = "QuorinResources/JoystickSetup";

    /// The mapping in use, and its three tables by their own names.
    static inline JoystickMapping mapping = JoystickMapping::Initial();
    static inline std::array<int, kCount>& joystickButtons = mapping.buttons;
    static inline std::array<int, kCount>& joystickAxis = mapping.axes;
    static inline std::array<float, kCount>& joystickAxisDir = mapping.signs;
    /// The setup wizard while one exists.
    static platform::Ref<JoystickSetup> joystickSetupGO;

    /// The first connected joystick's name; "" with none.
    static std::string currentJoystickName();

    static float GetJoystickAxis(Axis axisNum);
    /// Held now / went down / went up this frame. A screen tap also counts as A and RightControl.
    static bool GetJoystickButton(Button buttonNum);
    static bool GetJoystickButtonDown(Button buttonNum);
    static bool GetJoystickButtonUp(Button buttonNum);
    static bool GetJoystickAnyButtonDown();
    static bool GetJoystickAnyAxis();

    /// Replaces the entries from the stored text; false (nothing changed) when none is stored.
    static bool LoadJoystickPrefs();
    static void SaveJoystickPrefs();
    /// The stored text of the current mapping.
    static std::string MappingText();

    /// Each learns from this frame's input: the index found, or -1 when nothing qualified.
    static int ScanAndSetupAxis(Axis axisName);
    static int ScanAndSetupAxisDir(Axis axisName, bool dirForward);
    static int ScanAndSetupButton(Button buttonName);

    /// The handheld remote's fixed mapping.
    static float FibAxis(QuorinJoystick axis);
    static bool FibButton(QuorinJoystick button);
    static bool FibButtonDown(QuorinJoystick button);
    static bool FibButtonUp(QuorinJoystick button);

    /// Creates the wizard from its resource and registers the scene's steps; false when one exists.
    static bool InitializeJoystickSetup();
    /// Back to the initial mapping (as at the start of the app).
    static void ResetMapping();
};

}  // namespace Quorin::XR
