#include "xr/JoystickInput.h"

#include <cmath>
#include <vector>

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/math/WholeNumber.h"
#include "platform/scene/Find.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/storage/PlayerPrefs.h"
#include "xr/JoystickSetup.h"
#include "xr/JoystickSetupParameters.h"

using namespace platform;

namespace Quorin::XR {
namespace {

constexpr std::array<int, JoystickInput::kCount> InitialButtons() {
    std::array<int, JoystickInput::kCount> a{};
    for (int i = 0; i < JoystickInput::kCount; ++i) a[i] = i;
    return a;
}
constexpr std::array<int, JoystickInput::kCount> InitialAxes() {
    std::array<int, JoystickInput::kCount> a{};
    for (int i = 0; i < JoystickInput::kCount; ++i) a[i] = i + 1;
    return a;
}
constexpr std::array<float, JoystickInput::kCount> InitialSigns() {
    std::array<float, JoystickInput::kCount> a{};
    for (float& v : a) v = 1;
    a[1] = -1;  // the second axis reads upward as negative
    return a;
}

std::string ButtonName(int n) { return "joystick button " + std::to_string(n); }
float RawAxis(int n) { return Input::GetAxis("Axis" + std::to_string(n)); }

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(';', start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    return s;
}

template <class T>
bool Parse(std::string_view text, T& out) {
    text = Trimmed(text);
    T value{};
    if (!platform::ParseWholeNumber(text, value)) return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return false;
    }
    out = value;
    return true;
}

using Kind = JoystickSetupParameters::CheckDirection;

}  // namespace

std::array<int, JoystickInput::kCount> JoystickInput::joystickButtons = InitialButtons();
std::array<int, JoystickInput::kCount> JoystickInput::joystickAxis = InitialAxes();
std::array<float, JoystickInput::kCount> JoystickInput::joystickAxisDir = InitialSigns();
Ref<JoystickSetup> JoystickInput::joystickSetupGO;

void JoystickInput::ResetMapping() {
    joystickButtons = InitialButtons();
    joystickAxis = InitialAxes();
    joystickAxisDir = InitialSigns();
}

std::string JoystickInput::currentJoystickName() {
    for (const std::string& name : Input::GetJoystickNames())
        if (!name.empty()) return name;  // an empty slot is a joystick that went away
    return "";
}

float JoystickInput::GetJoystickAxis(Axis axisNum) {
    const int a = static_cast<int>(axisNum);
    float r = RawAxis(joystickAxis[a]) * joystickAxisDir[a];
    if (axisNum == Axis::Horizontal1) r += Input::GetAxis("Horizontal");
    if (axisNum == Axis::Vertical1) r += Input::GetAxis("Vertical");
    return r;
}

bool JoystickInput::GetJoystickButton(Button b) {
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

std::string JoystickInput::MappingText() {
    std::string text;
    for (int v : joystickButtons) text += std::to_string(v) + ";";
    for (int v : joystickAxis) text += std::to_string(v) + ";";
    for (float v : joystickAxisDir) text += std::to_string(static_cast<int>(v)) + ";";
    return text;
}

void JoystickInput::SaveJoystickPrefs() { PlayerPrefs::SetString(kPrefsKey + currentJoystickName(), MappingText()); }

// A part that is not a number (a hand-edited or damaged entry) keeps that entry as it was and is
// reported once; the empty part after the closing ";" only ends the text.
bool JoystickInput::LoadJoystickPrefs() {
    const std::string key = kPrefsKey + currentJoystickName();
    if (!PlayerPrefs::HasKey(key)) return false;
    std::vector<std::string> parts = Split(PlayerPrefs::GetString(key));
    if (parts.size() > 1 && parts.back().empty()) parts.pop_back();
    std::vector<int> bad;
    const int n = static_cast<int>(parts.size());
    for (int i = 0; i < kCount && i < n; ++i)
        if (!Parse(parts[i], joystickButtons[i])) bad.push_back(i);
    for (int i = 0; i < kCount && kCount + i < n; ++i)
        if (!Parse(parts[kCount + i], joystickAxis[i])) bad.push_back(kCount + i);
    for (int i = 0; i < kCount && 2 * kCount + i < n; ++i)
        if (!Parse(parts[2 * kCount + i], joystickAxisDir[i])) bad.push_back(2 * kCount + i);
    if (!bad.empty())
        Log::Warning("joystick mapping \"" + key + "\": " + std::to_string(bad.size()) +
                     " part(s) are not numbers (the first at position " + std::to_string(bad.front()) +
                     "); those entries keep their values");
    return true;
}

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
        joystickAxisDir[static_cast<int>(axisName)] = (reading > 0) == dirForward ? 1.0f : -1.0f;
        joystickAxis[static_cast<int>(axisName)] = k + 1;
        SaveJoystickPrefs();
        return k;
    }
    return -1;
}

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
// The remote's buttons; -1 for its two axes and anything else.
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
    JoystickSetupParameters* parameters = FindObjectOfType<JoystickSetupParameters>();
    if (parameters && parameters->enabled()) {
        for (const auto& entry : parameters->controlsToSetup) {
            const int control = static_cast<int>(entry.controlToSetup);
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
