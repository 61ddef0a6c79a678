/*
 * Translates SDL events into InputFeed calls, converting key codes, button numbers, coordinates
 * and sensor axes on the way. Handle takes the events one by one; EndOfEvents then closes the
 * batch by turning the latest gyroscope rates into a head orientation. The mouse steers the head
 * only when no gyroscope was opened. SetWindowSize has to supply the current sizes before pointer
 * and finger positions can be converted. Open joysticks and active fingers are kept between events
 * under SDL's ids.
 */
#include "platform/app/desktop/SdlInput.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/input/InputFeed.h"
#include "platform/input/KeyCode.h"

namespace platform {
namespace {

// Metres per second squared in one g: a reading of 9.80665 becomes 1.
constexpr float kStandardGravity = 9.80665f;

// Letters, digits and F1 to F12 are mapped by their offset, which relies on both enumerations
// keeping each run consecutive: SDLK_c is 2 past SDLK_a, so it becomes KeyCode::A + 2. Keys
// without a case give None, which Handle doesn't pass on.
KeyCode KeyOf(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    switch (sym) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_MINUS: return KeyCode::Minus;
        case SDLK_EQUALS: return KeyCode::Equals;
        case SDLK_COMMA: return KeyCode::Comma;
        case SDLK_PERIOD: return KeyCode::Period;
        case SDLK_SLASH: return KeyCode::Slash;
        default: return KeyCode::None;
    }
}

// SDL numbers mouse buttons 1 left, 2 middle, 3 right; the engine 0 left, 1 right, 2 middle.
int MouseButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return sdlButton - 1;  // X1, X2 → 3, 4
    }
}

// SDL counts axes from 0, these names from 1: axis 0 is "Axis1".
std::string AxisName(int axis) { return "Axis" + std::to_string(axis + 1); }

}  // namespace

SdlInput::SdlInput() {
    // SDL sends the text events that Handle passes on only while text input is started.
    SDL_StartTextInput();
    InputFeed::SetTouchSupported(SDL_GetNumTouchDevices() > 0);
    OpenSensors();
    // Tracking starts looking straight ahead, so the first turn counts from there.
    InputFeed::SetHeadOrientation(Quaternion::identity());
    // Pads plugged in before this window opened (their "added" events went to an earlier one).
    for (int i = 0; i < SDL_NumJoysticks(); ++i) AddJoystick(i);
}

SdlInput::~SdlInput() {
    for (auto& [id, joystick] : joysticks_) SDL_JoystickClose(joystick.handle);
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    if (gyroscope_) SDL_SensorClose(gyroscope_);
}

// Takes the first accelerometer and the first gyroscope that open. When an open fails the pointer
// stays null, so a later sensor of the same type is tried.
void SdlInput::OpenSensors() {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        SDL_SensorType type = SDL_SensorGetDeviceType(i);
        if (type == SDL_SENSOR_ACCEL && !accelerometer_) accelerometer_ = SDL_SensorOpen(i);
        if (type == SDL_SENSOR_GYRO && !gyroscope_) gyroscope_ = SDL_SensorOpen(i);
    }
    SystemInfo::supportsAccelerometer = accelerometer_ != nullptr;
    SystemInfo::supportsGyroscope = gyroscope_ != nullptr;
}

// Sizes are kept at 1 or more so that ToPixels never divides by zero.
void SdlInput::SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    windowWidth_ = std::max(1, windowWidth);
    windowHeight_ = std::max(1, windowHeight);
    pixelWidth_ = std::max(1, pixelWidth);
    pixelHeight_ = std::max(1, pixelHeight);
}

// SDL counts from the top-left in window coordinates; the engine from the bottom-left in pixels.
Vector2 SdlInput::ToPixels(float x, float y) const {
    // The two sizes differ on a high-density display. With a 1280x720 window drawn at 2560x1440,
    // both scales are 2, and window point (100, 50) becomes (200, 1440 - 100) = (200, 1340).
    float sx = static_cast<float>(pixelWidth_) / windowWidth_, sy = static_cast<float>(pixelHeight_) / windowHeight_;
    return {x * sx, pixelHeight_ - y * sy};
}

void SdlInput::AddJoystick(int deviceIndex) {
    SDL_Joystick* handle = SDL_JoystickOpen(deviceIndex);
    if (!handle) return;
    // Device indices shift as pads come and go, so the map is keyed by the instance id, which
    // stays the same while a pad is connected. It also keeps a pad found by the constructor from
    // being connected again by its own "added" event.
    SDL_JoystickID id = SDL_JoystickInstanceID(handle);
    if (joysticks_.count(id)) return;
    const char* name = SDL_JoystickName(handle);
    joysticks_[id] = {handle, name ? name : "Joystick"};
    InputFeed::ConnectJoystick(joysticks_[id].name);
}

void SdlInput::RemoveJoystick(SDL_JoystickID id) {
    auto it = joysticks_.find(id);
    if (it == joysticks_.end()) return;
    // Let go of whatever the pad held, so no button stays down forever.
    for (int b = 0; b < kJoystickButtonCount; ++b)
        if (SDL_JoystickGetButton(it->second.handle, b)) InputFeed::ReleaseKey(JoystickButtonKey(b));
    // The name saved at connection is used here, so this has to come before the erase that
    // destroys it.
    InputFeed::DisconnectJoystick(it->second.name);
    SDL_JoystickClose(it->second.handle);
    joysticks_.erase(it);
}

// True means the event type is known here, even if this event changed nothing.
bool SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN: {
            KeyCode key = KeyOf(e.key.keysym.sym);
            // A held key is pressed once, whatever the keyboard repeats. Backspace below does let
            // repeats through, so holding it goes on deleting.
            if (!e.key.repeat && key != KeyCode::None) InputFeed::PressKey(key);
            if (e.key.keysym.sym == SDLK_BACKSPACE) InputFeed::TypeBackspace();
            // SDL sends no text event for Enter, so the line break is typed here.
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER))
                InputFeed::TypeText("\n");
            return true;
        }
        case SDL_KEYUP: {
            KeyCode key = KeyOf(e.key.keysym.sym);
            if (key != KeyCode::None) InputFeed::ReleaseKey(key);
            return true;
        }
        case SDL_TEXTINPUT:
            InputFeed::TypeText(e.text.text);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // fingers come as touches
            InputFeed::SetMousePosition(ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            if (rightHeld_ || HeadTracker::mouseLook()) {
                yaw_ += e.motion.xrel * mouseDegreesPerPixel;
                // Pitch stops at 85 degrees either way, short of straight up or down, where yaw
                // and roll become the same turn. Yaw has no limit.
                pitch_ = std::clamp(pitch_ + e.motion.yrel * mouseDegreesPerPixel, -85.0f, 85.0f);
                // With a gyroscope the angles are still counted but not sent, because EndOfEvents
                // sets the orientation.
                if (!gyroscope_) InputFeed::SetHeadOrientation(Quaternion::Euler(pitch_, yaw_, 0));
            }
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            int button = MouseButtonOf(e.button.button);
            // The position goes first, so the press or release happens where the pointer was at
            // that moment.
            InputFeed::SetMousePosition(ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            if (down) InputFeed::PressMouseButton(button);
            else InputFeed::ReleaseMouseButton(button);
            if (button == 1) rightHeld_ = down;
            return true;
        }
        case SDL_MOUSEWHEEL:
            InputFeed::AddScroll(e.wheel.preciseY);
            return true;
        case SDL_FINGERDOWN: {
            // Some systems list a touch device only once it has been used, so the constructor's
            // count may have been 0.
            InputFeed::SetTouchSupported(true);
            // SDL gives finger positions as fractions of the window, while ToPixels expects window
            // units: 0.5 in a window 1280 wide is 640.
            Vector2 p = ToPixels(e.tfinger.x * windowWidth_, e.tfinger.y * windowHeight_);
            fingers_[e.tfinger.fingerId] = InputFeed::BeginTouch(p);
            return true;
        }
        case SDL_FINGERMOTION: {
            auto it = fingers_.find(e.tfinger.fingerId);
            // A finger whose press was not seen has no touch to move and is ignored.
            if (it != fingers_.end())
                InputFeed::MoveTouch(it->second, ToPixels(e.tfinger.x * windowWidth_, e.tfinger.y * windowHeight_));
            return true;
        }
        case SDL_FINGERUP: {
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it != fingers_.end()) {
                // The lift may come at a new position, so the touch is moved there before it ends.
                InputFeed::MoveTouch(it->second, ToPixels(e.tfinger.x * windowWidth_, e.tfinger.y * windowHeight_));
                InputFeed::EndTouch(it->second);
                fingers_.erase(it);
            }
            return true;
        }
        case SDL_JOYDEVICEADDED:
            // In this event "which" is a device index; in the removal event below it is an
            // instance id.
            AddJoystick(e.jdevice.which);
            return true;
        case SDL_JOYDEVICEREMOVED:
            RemoveJoystick(e.jdevice.which);
            return true;
        case SDL_JOYAXISMOTION:
            // SDL's range is -32768 to 32767, so the lowest value divides to just under -1 and is
            // clamped. Axes from index 20 on are dropped, which makes "Axis20" the last name.
            if (e.jaxis.axis < 20)
                InputFeed::SetAxis(AxisName(e.jaxis.axis), std::clamp(e.jaxis.value / 32767.0f, -1.0f, 1.0f));
            return true;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            if (e.jbutton.button < kJoystickButtonCount) {
                if (e.type == SDL_JOYBUTTONDOWN) InputFeed::PressKey(JoystickButtonKey(e.jbutton.button));
                else InputFeed::ReleaseKey(JoystickButtonKey(e.jbutton.button));
            }
            return true;
        case SDL_SENSORUPDATE: {
            SDL_SensorID id = e.sensor.which;
            const float* d = e.sensor.data;
            if (accelerometer_ && id == SDL_SensorGetInstanceID(accelerometer_)) {
                // SDL gives m/s² with z out of the screen; the engine wants g with z into the scene.
                InputFeed::SetAcceleration({d[0] / kStandardGravity, d[1] / kStandardGravity, -d[2] / kStandardGravity});
            } else if (gyroscope_ && id == SDL_SensorGetInstanceID(gyroscope_)) {
                // Only the newest rate is kept; EndOfEvents applies it to the whole frame.
                std::copy(d, d + 3, gyroRate_);
            }
            return true;
        }
        default:
            return false;
    }
}

// Call once per frame, after its events, with the real seconds elapsed. If no new rate arrived,
// the previous one still counts, as the device is taken to be turning on at that speed.
void SdlInput::EndOfEvents(double seconds) {
    if (!gyroscope_) return;
    // Rates are radians per second about the device's right-handed axes; the engine's z points
    // into the scene, which mirrors the handedness, so x and y turn the other way round.
    Vector3 rate{-gyroRate_[0], -gyroRate_[1], gyroRate_[2]};
    float speed = rate.magnitude();
    // At a speed of almost zero the division below would give no usable axis, so the attitude
    // stays as it was.
    if (speed > 1e-6f) {
        // 57.29578 is the number of degrees in a radian: 1 rad/s over 1/60 s turns the head by
        // about 0.95 degrees.
        float degrees = speed * static_cast<float>(seconds) * 57.29578f;
        // The new turn is multiplied on the right because its axis is given in the device's own
        // frame, not the world's. Normalising keeps rounding errors from adding up over many
        // frames.
        gyroAttitude_ = (gyroAttitude_ * Quaternion::AngleAxis(degrees, rate / speed)).normalized();
    }
    InputFeed::SetHeadOrientation(gyroAttitude_);
}

}  // namespace platform
