/*
 * Answers the game's questions about input from the one shared InputState. Key names are turned
 * into a KeyCode and then take the same path as codes, while axis names go through Axis, which
 * picks between keys, fed values and the stick. The held, down and up bits and the live levels are
 * only read here; what gets written is the set of names warned about, the text holders and the
 * head reference.
 */
#include "platform/input/Input.h"

#include <cstdlib>

#include "platform/input/InputState.h"
#include "platform/log/Log.h"

namespace platform {
namespace detail {
// Built on the first call, so static initializers elsewhere can use it whatever order they run in.
InputState& Inputs() {
    static InputState state;
    return state;
}
}  // namespace detail

namespace {

detail::InputState& S() { return detail::Inputs(); }
std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
// Must pass before Index is used on a caller's key: bitset's operator[] does not check its range.
bool Valid(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }

// Unknown names are a scene or code mistake: say so once per name, then read as nothing.
void WarnOnce(std::string_view what, std::string_view name) {
    std::string key = std::string(what) + ":" + std::string(name);
    // The kind is part of the key, so a word warned about as a key still warns as an axis.
    if (S().warned.insert(key).second)
        Log::Warning("Input: unknown " + std::string(what) + " \"" + std::string(name) + "\"");
}

std::optional<KeyCode> Named(std::string_view name) {
    auto key = KeyFromName(name);
    if (!key) WarnOnce("key", name);
    return key;
}

float Fed(std::string_view axis) {
    auto& axes = S().live.axes;
    auto it = axes.find(axis);
    return it == axes.end() ? 0.0f : it->second;
}

// "Axis1".."Axis20" → true.
bool IsJoystickAxis(std::string_view name) {
    if (!name.starts_with("Axis") || name.size() < 5 || name.size() > 6) return false;
    int n = std::atoi(std::string(name.substr(4)).c_str());
    // Converting back rejects what atoi lets through: "Axis07" gives 7 and "7" is not "07";
    // "Axis1x" gives 1 and fails likewise.
    return n >= 1 && n <= 20 && std::to_string(n) == name.substr(4);
}

// Horizontal and Vertical: the keys win; else the fed value of that name; else the first stick
// (its y axis points down, as joysticks report it, so up on the stick is +1 Vertical).
float StickFallback(std::string_view name) {
    if (float v = Fed(name); v != 0) return v;
    return name == "Horizontal" ? Fed("Axis1") : -Fed("Axis2");
}

float Axis(std::string_view name, bool raw) {
    auto& s = S();
    if (name == "Horizontal" || name == "Vertical") {
        const bool horizontal = name == "Horizontal";
        const auto& h = s.held;
        // Opposite keys cancel: D with LeftArrow gives 1 - 1 = 0, which in a raw read counts as no
        // keys and lets the stick in.
        float keys = horizontal ? (h[Index(KeyCode::RightArrow)] || h[Index(KeyCode::D)]) - (h[Index(KeyCode::LeftArrow)] || h[Index(KeyCode::A)])
                                : (h[Index(KeyCode::UpArrow)] || h[Index(KeyCode::W)]) - (h[Index(KeyCode::DownArrow)] || h[Index(KeyCode::S)]);
        float smooth = horizontal ? s.smoothHorizontal : s.smoothVertical;
        float fromKeys = raw ? keys : smooth;
        // A smoothed value that has not yet reached 0 still shuts out the stick, even with the
        // keys already up.
        return fromKeys != 0 ? fromKeys : StickFallback(name);
    }
    if (name == "Mouse X") return s.mouseDelta.x * 0.1f;
    if (name == "Mouse Y") return s.mouseDelta.y * 0.1f;
    if (name == "Mouse ScrollWheel") return s.scroll * 0.1f;
    if (IsJoystickAxis(name)) return Fed(name);
    // Any name present in the live axes counts as known, even at 0.
    if (s.live.axes.count(std::string(name))) return Fed(name);
    WarnOnce("axis", name);
    return 0.0f;
}

}  // namespace

bool Input::GetKey(KeyCode key) { return Valid(key) && S().held[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return Valid(key) && S().down[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return Valid(key) && S().up[Index(key)]; }

// The pointer is only a set entry, never followed. Holding twice still needs one release, and a
// field that goes away without releasing leaves shortcuts off.
void Input::HoldTextFocus(const void* field, bool held) {
    if (held) S().textHolders.insert(field);
    else S().textHolders.erase(field);
}
bool Input::textFocused() { return !S().textHolders.empty(); }
bool Input::GetShortcutDown(KeyCode key) { return GetKeyDown(key) && !textFocused(); }

bool Input::GetKey(std::string_view name) {
    auto key = Named(name);
    return key && GetKey(*key);
}
bool Input::GetKeyDown(std::string_view name) {
    auto key = Named(name);
    return key && GetKeyDown(*key);
}
bool Input::GetKeyUp(std::string_view name) {
    auto key = Named(name);
    return key && GetKeyUp(*key);
}
bool Input::anyKey() { return S().held.any(); }
bool Input::anyKeyDown() { return S().down.any(); }

bool Input::GetMouseButton(int button) {
    if (button == 0 && simulateMouseWithTouches && S().fingerDown) return true;
    // The range check comes first because the codes run on: button 7 would land on
    // JoystickButton0.
    return button >= 0 && button < kMouseButtonCount && GetKey(MouseButtonKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    if (button == 0 && simulateMouseWithTouches && S().fingerWentDown) return true;
    return button >= 0 && button < kMouseButtonCount && GetKeyDown(MouseButtonKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    if (button == 0 && simulateMouseWithTouches && S().fingerWentUp) return true;
    return button >= 0 && button < kMouseButtonCount && GetKeyUp(MouseButtonKey(button));
}
Vector2 Input::mousePosition() { return S().live.mouse; }
Vector2 Input::mouseDelta() { return S().mouseDelta; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
    const auto& touches = S().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Log::Warning("Input: GetTouch(" + std::to_string(index) + ") with " + std::to_string(touches.size()) + " touches");
        return Touch{};
    }
    return touches[static_cast<std::size_t>(index)];
}
// Refers to the shared list itself, so copy it to keep a frame's touches.
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::touchSupported() { return S().live.touchSupported; }

float Input::GetAxis(std::string_view name) { return Axis(name, false); }
float Input::GetAxisRaw(std::string_view name) { return Axis(name, true); }
std::vector<std::string> Input::GetJoystickNames() { return S().live.joysticks; }

Vector3 Input::acceleration() { return S().live.acceleration; }
const std::string& Input::inputString() { return S().text; }

Quaternion Gyroscope::attitude() const { return S().live.head; }

Quaternion HeadTracker::rotation() {
    if (!S().tracking) return Quaternion::identity();
    // The reference is undone first: a reference yaw of 30° and a head yaw of 50° give 20°.
    return (Quaternion::Inverse(S().headReference) * S().live.head).normalized();
}
void HeadTracker::Recenter() { S().headReference = S().live.head; }
bool HeadTracker::isTracking() { return S().tracking; }

}  // namespace platform
