// Feeding input: the desktop backend (from SDL events) and tests call these between frames.
// Everything fed is applied at the start of the next frame by InputFeed::BeginFrame (step 1).
// A key pressed and released before the same frame shows as Down in that frame and Up in the
// next, so a quick tap is never lost; likewise a touch that begins and ends between two frames.
#pragma once

#include <string>
#include <string_view>

#include "platform/input/KeyCode.h"
#include "platform/math/Quaternion.h"

namespace platform::InputFeed {

void PressKey(KeyCode key);
void ReleaseKey(KeyCode key);
/// Press then release (Down this frame, Up the next).
void TapKey(KeyCode key);
void PressMouseButton(int button);
void ReleaseMouseButton(int button);
void SetMousePosition(Vector2 pixels);
void AddScroll(float wheelSteps);

/// A finger goes down at the position; returns its fingerId (the lowest id not in use).
int BeginTouch(Vector2 position);
void MoveTouch(int fingerId, Vector2 position);
void EndTouch(int fingerId);
void CancelTouch(int fingerId);
/// Whether the device has a touch screen (Input::touchSupported); off until set.
void SetTouchSupported(bool supported);

/// A joystick axis value in -1..1 (clamped): "Axis1".."Axis20", or "Horizontal"/"Vertical".
void SetAxis(std::string_view name, float value);
/// Returns the joystick's slot; a name already connected gets a new slot of its own.
int ConnectJoystick(std::string name);
/// Empties the first slot of that name (later slots keep their places).
void DisconnectJoystick(const std::string& name);

void SetAcceleration(Vector3 g);
/// The device orientation from the sensors (absolute); HeadTracker reports it relative to the first.
void SetHeadOrientation(Quaternion orientation);
/// Typed characters (UTF-8).
void TypeText(std::string_view utf8);
void TypeBackspace();

/// Step 1 of the frame: ends last frame's edges and applies what was fed since. Installed by Engine::Init.
void BeginFrame();
/// Nothing held, no touches, no joysticks, sensors at rest.
void Reset();

}  // namespace platform::InputFeed
