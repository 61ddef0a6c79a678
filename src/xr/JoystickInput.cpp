/*
 * Answers a query about a logical axis or button by looking up its raw number in the shared
 * mapping, building the input name from it and asking the platform's Input by that name. The scans
 * run the other way: they look for a control in use now, write it into the same tables and save
 * the whole mapping at once. The Fib functions bypass the mapping with fixed numbers, and the last
 * function creates the setup wizard and fills in its steps.
 */
#include "xr/JoystickInput.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Find.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/storage/PlayerPrefs.h"
#include "xr/JoystickSetup.h"
#include "xr/JoystickSetupParameters.h"

using namespace platform;

namespace Quorin::XR {
namespace {

std::string ButtonName(int n) { return "joystick button " + std::to_string(n); }
float RawAxis(int n) { return Input::GetAxis("Axis" + std::to_string(n)); }

using Kind = JoystickSetupParameters::CheckDirection;

}  // namespace

Ref<JoystickSetup> JoystickInput::joystickSetupGO;

// Assigns into the existing object, so joystickButtons, joystickAxis and joystickAxisDir, which
// are references to its arrays, show the new values at once. The stored text is untouched.
void JoystickInput::ResetMapping() { mapping = JoystickMapping::Initial(); }

std::string JoystickInput::currentJoystickName() {
    for (const std::string& name : Input::GetJoystickNames())
        if (!name.empty()) return name;  // an empty slot is a joystick that went away
    return "";
}

// The sign applies to the raw reading only; the platform's own Horizontal or Vertical is added
// afterwards and the sum is not clamped. With the initial mapping, Axis2 at -0.8 gives 0.8 for
// Vertical1, and Vertical at 1 on top of it makes 1.8.
float JoystickInput::GetJoystickAxis(Axis axisNum) {
    const int a = static_cast<int>(axisNum);
    float r = RawAxis(joystickAxis[a]) * joystickAxisDir[a];
    if (axisNum == Axis::Horizontal1) r += Input::GetAxis("Horizontal");
    if (axisNum == Axis::Vertical1) r += Input::GetAxis("Vertical");
    return r;
}

bool JoystickInput::GetJoystickButton(Button b) {
    // Mouse button 0 stands for the tap and is tested apart from the mapping, so relearning A or
    // RightControl does not remove it.
    const bool tap = (b == Button::A || b == Button::RightControl) && Input::GetMouseButton(0);
    return Input::GetKey(ButtonName(joystickButtons[static_cast<int>(b)])) || tap;
}

bool JoystickInput::GetJoystickButtonDown(Button b) {
    const bool tap = (b == Button::A || b == Button::RightControl) && Input::GetMouseButtonDown(0);
    return Input::GetKeyDown(ButtonName(joystickButtons[static_cast<int>(b)])) || tap;
}

bool JoystickInput::GetJoystickButtonUp(Button b) {
    const bool tap = (b == Button::A || b == Button::RightControl) && Input::GetMouseButtonUp(0);
    return Input::GetKeyUp(ButtonName(joystickButtons[static_cast<int>(b)])) || tap;
}

bool JoystickInput::GetJoystickAnyButtonDown() {
    for (int b = 0; b < kCount; ++b)
        if (GetJoystickButtonDown(static_cast<Button>(b))) return true;
    return false;
}

bool JoystickInput::GetJoystickAnyAxis() {
    for (int a = 0; a < kCount; ++a)
        if (std::fabs(GetJoystickAxis(static_cast<Axis>(a))) > 0.1f) return true;
    return false;
}

std::string JoystickInput::MappingText() { return mapping.Text(); }

void JoystickInput::SaveJoystickPrefs() { PlayerPrefs::SetString(kPrefsKey + currentJoystickName(), MappingText()); }

// A part that is not a number (a hand-edited or damaged entry) keeps that entry as it was (see
// JoystickMapping::Read) and is reported once.
bool JoystickInput::LoadJoystickPrefs() {
    const std::string key = kPrefsKey + currentJoystickName();
    // Without a stored text the tables keep what the previous joystick or scan left in them.
    if (!PlayerPrefs::HasKey(key)) return false;
    const std::vector<int> bad = mapping.Read(PlayerPrefs::GetString(key));
    if (!bad.empty())
        Log::Warning("joystick mapping \"" + key + "\": " + std::to_string(bad.size()) +
                     " part(s) are not numbers (the first at position " + std::to_string(bad.front()) +
                     "); those entries keep their values");
    return true;
}

// Reads the raw axes directly, and the lowest-numbered one beyond 0.5 wins. The table holds the
// raw number but the result is counted from 0: Axis3 stores 3 and returns 2. The sign goes back to
// 1, whatever it was.
int JoystickInput::ScanAndSetupAxis(Axis axisName) {
    for (int n = 1; n <= kCount; ++n) {
        if (std::fabs(RawAxis(n)) <= 0.5f) continue;
        joystickAxisDir[static_cast<int>(axisName)] = 1;
        joystickAxis[static_cast<int>(axisName)] = n;
        SaveJoystickPrefs();
        return n - 1;
    }
    return -1;
}

int JoystickInput::ScanAndSetupAxisDir(Axis axisName, bool dirForward) {
    for (int k = 0; k < kCount; ++k) {
        const float reading = GetJoystickAxis(static_cast<Axis>(k));
        if (std::fabs(reading) <= 0.5f) continue;
        // The sign is 1 when the reading points the asked way: -0.8 stores -1 for dirForward true
        // and 1 for false.
        joystickAxisDir[static_cast<int>(axisName)] = (reading > 0) == dirForward ? 1.0f : -1.0f;
        joystickAxis[static_cast<int>(axisName)] = k + 1;
        SaveJoystickPrefs();
        return k;
    }
    return -1;
}

// Tests for held keys, not fresh presses, so a button still down from an earlier step qualifies at
// once. It asks for raw keys only; a screen tap teaches nothing.
int JoystickInput::ScanAndSetupButton(Button buttonName) {
    for (int n = 0; n < kCount; ++n) {
        if (!Input::GetKey(ButtonName(n))) continue;
        joystickButtons[static_cast<int>(buttonName)] = n;
        SaveJoystickPrefs();
        return n;
    }
    return -1;
}

namespace {
// The remote's buttons; -1 for its two axes and anything else. ButRight and ButDown are both raw
// button 3 on purpose: that is the remote's fixed table, so the two answer together (a press of
// that key is both); it is not a slip to be given another key.
int FibKey(JoystickInput::QuorinJoystick control) {
    switch (control) {
        case JoystickInput::QuorinJoystick::ButLeft: return 0;
        case JoystickInput::QuorinJoystick::ButRight: return 3;
        case JoystickInput::QuorinJoystick::ButUp: return 2;
        case JoystickInput::QuorinJoystick::ButDown: return 3;
        case JoystickInput::QuorinJoystick::ButPower: return 10;
        default: return -1;
    }
}
}  // namespace

float JoystickInput::FibAxis(QuorinJoystick axis) {
    if (axis == QuorinJoystick::Vertical) return -Input::GetAxis("Axis1");
    if (axis == QuorinJoystick::Horizontal) return -Input::GetAxis("Axis2");
    return FibButton(axis) ? 1.0f : 0.0f;
}

bool JoystickInput::FibButton(QuorinJoystick button) {
    const int key = FibKey(button);
    // The sign test comes first so that a control without a key never becomes the name of button
    // -1.
    return key >= 0 && Input::GetKey(ButtonName(key));
}

bool JoystickInput::FibButtonDown(QuorinJoystick button) {
    const int key = FibKey(button);
    return key >= 0 && Input::GetKeyDown(ButtonName(key));
}

bool JoystickInput::FibButtonUp(QuorinJoystick button) {
    const int key = FibKey(button);
    return key >= 0 && Input::GetKeyUp(ButtonName(key));
}

bool JoystickInput::InitializeJoystickSetup() {
    if (joystickSetupGO) return false;
    const ObjectTemplate* templ = Resources::Load(kSetupResource);
    if (!templ) {
        Log::Warning(std::string("the joystick setup (") + kSetupResource + ") is not in this build");
        return false;
    }
    GameObject* wizard = Instantiate(*templ);
    joystickSetupGO = wizard->GetComponent<JoystickSetup>();
    if (!joystickSetupGO) return false;
    // Without an enabled parameters object the wizard is still created, with no steps registered
    // here, and the result is true.
    JoystickSetupParameters* parameters = FindObjectOfType<JoystickSetupParameters>();
    if (parameters && parameters->enabled()) {
        for (const auto& entry : parameters->controlsToSetup) {
            const int control = static_cast<int>(entry.controlToSetup);
            // Axes are 0..19 and buttons 100..119, so 105 becomes button 5, RightControl. Numbers
            // outside both ranges must not pass, because the scans use the control as an index
            // into 20-entry tables.
            const bool known = (control >= 0 && control < kCount) || (control >= 100 && control < 100 + kCount);
            if (!known) continue;  // not a control of this mapping
            if (control >= 100) {
                joystickSetupGO->SetControl(static_cast<Button>(control - 100), entry.description, entry.picture);
                continue;
            }
            switch (entry.checkDirection) {
                case Kind::Disable: joystickSetupGO->SetControl(static_cast<Axis>(control), entry.description, entry.picture); break;
                case Kind::CheckForward: joystickSetupGO->SetControl(static_cast<Axis>(control), true, entry.description, entry.picture); break;
                case Kind::CheckBack: joystickSetupGO->SetControl(static_cast<Axis>(control), false, entry.description, entry.picture); break;
                default: break;
            }
        }
    }
    return true;
}

}  // namespace Quorin::XR
