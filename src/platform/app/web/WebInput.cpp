#include "platform/app/web/WebInput.h"

#include <emscripten.h>

#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/input/Input.h"
#include "platform/input/InputFeed.h"
#include "platform/input/KeyCode.h"

namespace platform {
namespace {

constexpr double kStandardGravity = 9.80665;
constexpr double kRadians = M_PI / 180.0;
WebInput* current = nullptr;

// KeyboardEvent.code names the key where it lies, whatever the layout makes it type.
KeyCode KeyOf(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code[3] - 'A'));
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (code[5] - '0'));
    if (code.size() >= 2 && code[0] == 'F' && code.size() <= 3) {
        int n = std::atoi(std::string(code.substr(1)).c_str());
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    static const std::pair<std::string_view, KeyCode> kNamed[] = {
        {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},         {"Enter", KeyCode::Return},
        {"NumpadEnter", KeyCode::Return},  {"Escape", KeyCode::Escape},   {"BrowserBack", KeyCode::Escape},
        {"Space", KeyCode::Space},         {"Delete", KeyCode::Delete},   {"Insert", KeyCode::Insert},
        {"Home", KeyCode::Home},           {"End", KeyCode::End},         {"PageUp", KeyCode::PageUp},
        {"PageDown", KeyCode::PageDown},   {"ArrowUp", KeyCode::UpArrow}, {"ArrowDown", KeyCode::DownArrow},
        {"ArrowRight", KeyCode::RightArrow}, {"ArrowLeft", KeyCode::LeftArrow}, {"ShiftLeft", KeyCode::LeftShift},
        {"ShiftRight", KeyCode::RightShift}, {"ControlLeft", KeyCode::LeftControl},
        {"ControlRight", KeyCode::RightControl}, {"AltLeft", KeyCode::LeftAlt}, {"AltRight", KeyCode::RightAlt},
        {"Minus", KeyCode::Minus},         {"Equal", KeyCode::Equals},    {"Comma", KeyCode::Comma},
        {"Period", KeyCode::Period},       {"Slash", KeyCode::Slash},
    };
    for (const auto& [name, key] : kNamed)
        if (code == name) return key;
    return KeyCode::None;
}

// The device orientation (W3C: Z-X'-Y'' by alpha, beta, gamma; earth frame x east, y north,
// z up; device x right, y up the screen, z out of it) as the head's rotation in the engine's
// left-handed y-up frame, looking out of the back of the phone, turned for the screen's angle.
Quaternion HeadFromDevice(double alpha, double beta, double gamma, double screenAngle) {
    const double a = alpha * kRadians, b = beta * kRadians, g = gamma * kRadians;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b), cg = std::cos(g), sg = std::sin(g);
    // Device-to-earth rotation R = Rz(a) Rx(b) Ry(g).
    const double r[3][3] = {
        {ca * cg - sa * sb * sg, -cb * sa, ca * sg + cg * sa * sb},
        {cg * sa + ca * sb * sg, ca * cb, sa * sg - ca * cg * sb},
        {-cb * sg, sb, cb * cg},
    };
    // Engine axes from earth axes: x east, y up, z north; camera axes from device axes: x right,
    // y up, z into the back. Both swaps flip handedness, so together they stay a rotation.
    const int earthRow[3] = {0, 2, 1};
    const double deviceSign[3] = {1, 1, -1};
    double m[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = r[earthRow[i]][j] * deviceSign[j];
    double w = std::sqrt(std::fmax(0.0, 1 + m[0][0] + m[1][1] + m[2][2])) / 2;
    double x = std::sqrt(std::fmax(0.0, 1 + m[0][0] - m[1][1] - m[2][2])) / 2;
    double y = std::sqrt(std::fmax(0.0, 1 - m[0][0] + m[1][1] - m[2][2])) / 2;
    double z = std::sqrt(std::fmax(0.0, 1 - m[0][0] - m[1][1] + m[2][2])) / 2;
    x = std::copysign(x, m[2][1] - m[1][2]);
    y = std::copysign(y, m[0][2] - m[2][0]);
    z = std::copysign(z, m[1][0] - m[0][1]);
    Quaternion head(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w));
    // A phone held sideways turns the picture on the screen; the head turns back with it.
    return head * Quaternion::Euler(0, 0, static_cast<float>(screenAngle));
}

}  // namespace

WebInput* CurrentWebInput() { return current; }

WebInput::WebInput() {
    current = this;
    InputFeed::SetTouchSupported(EM_ASM_INT({ return ('ontouchstart' in window) || navigator.maxTouchPoints > 0 ? 1 : 0; }) != 0);
    // Until a sensor reports, the head looks straight ahead; a page may have none.
    InputFeed::SetHeadOrientation(Quaternion::identity());
    SystemInfo::supportsGyroscope = false;
    SystemInfo::supportsAccelerometer = false;
}

WebInput::~WebInput() {
    if (current == this) current = nullptr;
}

void WebInput::SetCanvasSize(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight) {
    cssWidth_ = cssWidth > 0 ? cssWidth : 1;
    cssHeight_ = cssHeight > 0 ? cssHeight : 1;
    pixelWidth_ = pixelWidth > 0 ? pixelWidth : 1;
    pixelHeight_ = pixelHeight > 0 ? pixelHeight : 1;
}

// The page counts from the top-left in CSS pixels; the engine from the bottom-left in pixels.
Vector2 WebInput::ToPixels(double x, double y) const {
    return {static_cast<float>(x * pixelWidth_ / cssWidth_), static_cast<float>(pixelHeight_ - y * pixelHeight_ / cssHeight_)};
}

void WebInput::EndOfEvents() {
    const bool want = Input::textFocused();  // a phone shows its keyboard while a field has it
    if (want == keyboardShown_) return;
    keyboardShown_ = want;
    EM_ASM({ if (Module.zentaraPage) Module.zentaraPage.showKeyboard($0 != 0); }, want ? 1 : 0);
}

void WebInput::Key(const char* code, bool down) {
    const std::string_view name = code ? code : "";
    const KeyCode key = KeyOf(name);
    if (down) {
        if (key != KeyCode::None) InputFeed::PressKey(key);
        if (name == "Backspace") InputFeed::TypeBackspace();
        if (name == "Enter" || name == "NumpadEnter") InputFeed::TypeText("\n");
    } else if (key != KeyCode::None) {
        InputFeed::ReleaseKey(key);
    }
}

void WebInput::Text(const char* utf8) {
    if (utf8 && *utf8) InputFeed::TypeText(utf8);
}

void WebInput::Mouse(int button, double x, double y, int phase) {
    InputFeed::SetMousePosition(ToPixels(x, y));
    // The DOM numbers buttons 0 left, 1 middle, 2 right; the engine 0 left, 1 right, 2 middle.
    const int engineButton = button == 1 ? 2 : button == 2 ? 1 : button;
    if (phase == 1) InputFeed::PressMouseButton(engineButton);
    else if (phase == 2) InputFeed::ReleaseMouseButton(engineButton);
}

void WebInput::Wheel(double steps) { InputFeed::AddScroll(static_cast<float>(steps)); }

void WebInput::Touch(int identifier, double x, double y, int phase) {
    const Vector2 at = ToPixels(x, y);
    auto finger = fingers_.find(identifier);
    switch (phase) {
        case 1:
            InputFeed::SetTouchSupported(true);
            if (finger == fingers_.end()) fingers_[identifier] = InputFeed::BeginTouch(at);
            break;
        case 0:
            if (finger != fingers_.end()) InputFeed::MoveTouch(finger->second, at);
            break;
        default:
            if (finger == fingers_.end()) break;
            InputFeed::MoveTouch(finger->second, at);
            if (phase == 2) InputFeed::EndTouch(finger->second);
            else InputFeed::CancelTouch(finger->second);
            fingers_.erase(finger);
            break;
    }
}

void WebInput::Orientation(double alpha, double beta, double gamma, double screenAngle) {
    SystemInfo::supportsGyroscope = true;
    InputFeed::SetHeadOrientation(HeadFromDevice(alpha, beta, gamma, screenAngle));
}

void WebInput::Motion(double x, double y, double z) {
    SystemInfo::supportsAccelerometer = true;
    // m/s² with z out of the screen; the engine wants g with z into the scene.
    InputFeed::SetAcceleration({static_cast<float>(x / kStandardGravity), static_cast<float>(y / kStandardGravity),
                                static_cast<float>(-z / kStandardGravity)});
}

}  // namespace platform

// What the page's listeners call (WebPage.js). Events before the game is up are dropped.
extern "C" {
EMSCRIPTEN_KEEPALIVE void zentara_key(const char* code, int down) {
    if (auto* in = platform::CurrentWebInput()) in->Key(code, down != 0);
}
EMSCRIPTEN_KEEPALIVE void zentara_text(const char* utf8) {
    if (auto* in = platform::CurrentWebInput()) in->Text(utf8);
}
EMSCRIPTEN_KEEPALIVE void zentara_mouse(int button, double x, double y, int phase) {
    if (auto* in = platform::CurrentWebInput()) in->Mouse(button, x, y, phase);
}
EMSCRIPTEN_KEEPALIVE void zentara_wheel(double steps) {
    if (auto* in = platform::CurrentWebInput()) in->Wheel(steps);
}
EMSCRIPTEN_KEEPALIVE void zentara_touch(int identifier, double x, double y, int phase) {
    if (auto* in = platform::CurrentWebInput()) in->Touch(identifier, x, y, phase);
}
EMSCRIPTEN_KEEPALIVE void zentara_orientation(double alpha, double beta, double gamma, double screenAngle) {
    if (auto* in = platform::CurrentWebInput()) in->Orientation(alpha, beta, gamma, screenAngle);
}
EMSCRIPTEN_KEEPALIVE void zentara_motion(double x, double y, double z) {
    if (auto* in = platform::CurrentWebInput()) in->Motion(x, y, z);
}
}
