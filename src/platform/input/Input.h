// What the player does this frame: keys, mouse, touches, named axes, joysticks and sensors.
// The state changes only at the start of a frame (step 1); "Down"/"Up" and the touch phases
// Began/Ended last exactly that one frame. Backends and tests feed it through InputFeed.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Quaternion.h"

namespace platform {

struct Gyroscope {
    /// The game switches the gyroscope on; head tracking works either way.
    bool enabled = false;
    /// The device's rotation as the sensor reports it (the fed head orientation).
    Quaternion attitude() const;
};

class Input {
public:
    /// Held this frame.
    static bool GetKey(KeyCode key);
    /// Went down this frame.
    static bool GetKeyDown(KeyCode key);
    /// Came up this frame.
    static bool GetKeyUp(KeyCode key);
    /// By name ("space", "joystick button 3"); an unknown name reads false (and says so once).
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();
    static bool anyKeyDown();

    /// 0 left, 1 right, 2 middle. A finger is not the mouse unless simulateMouseWithTouches is on:
    /// then button 0 is also held while a finger is down, as on a phone. KeyCode::Mouse0 is always
    /// the mouse alone.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static inline bool simulateMouseWithTouches = false;
    /// Pixels from the lower-left corner of the screen (the mouse's own, touches do not move it).
    static Vector2 mousePosition();
    /// Moved since the previous frame, pixels.
    static Vector2 mouseDelta();

    static int touchCount();
    /// The touch at index i of this frame's list (fingers in the order they went down);
    /// an index out of range gives a default Touch and says so.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported();

    /// Smoothed for keys (about 3 units per second toward the target), raw for joystick axes.
    /// Axes: "Horizontal", "Vertical" (arrows, WASD or the first two joystick axes), "Mouse X",
    /// "Mouse Y" (mouse movement, 0.1 per pixel), "Axis1".."Axis20" (joystick axes), "Mouse ScrollWheel".
    /// An unknown name reads 0 (and says so once).
    static float GetAxis(std::string_view name);
    /// Unsmoothed: -1, 0 or 1 for keys; the joystick value as fed.
    static float GetAxisRaw(std::string_view name);
    /// One entry per joystick slot ever connected; a disconnected slot reads "".
    static std::vector<std::string> GetJoystickNames();

    /// Device acceleration in g; zero without a sensor.
    static Vector3 acceleration();
    static inline Gyroscope gyro;
    /// Text typed this frame: characters, '\b' for backspace, '\n' for return.
    static const std::string& inputString();

    /// A text field takes (`held` true) or gives back the keyboard; `field` names it.
    static void HoldTextFocus(const void* field, bool held);
    /// Some text field has the keyboard: the keys type into it.
    static bool textFocused();
    /// A key shortcut was pressed: the key went down this frame and no text field has the
    /// keyboard, so an S typed into a name is a letter and not a screenshot.
    static bool GetShortcutDown(KeyCode key);
};

struct SystemInfo {
    static inline bool supportsGyroscope = false;
    static inline bool supportsAccelerometer = false;
    static inline std::string deviceModel = "desktop";
};

/// Head tracking: the device's orientation as a rotation relative to where tracking began (or
/// the last Recenter). Desktop without sensors: the backend feeds it from the mouse, while the
/// right button is held or, with mouseLook on, always.
class HeadTracker {
public:
    static Quaternion rotation();
    /// The current orientation becomes the identity.
    static void Recenter();
    /// A head orientation has been fed since the last reset.
    static bool isTracking();
    /// The head-tracked views ask that, on a desktop without sensors, the mouse turn the head
    /// without a button held (the window then keeps the pointer while it has the focus).
    static void SetMouseLook(bool on) { mouseLook_ = on; }
    static bool mouseLook() { return mouseLook_; }

private:
    static inline bool mouseLook_ = false;
};

}  // namespace platform
