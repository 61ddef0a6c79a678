/*
 * Turns and moves an object by mouse and keyboard. Start reads the scene's rotation into two
 * angles, Look changes them and writes the rotation back, and Fly moves along the object's own
 * axes. Look runs first, so a frame's movement already follows the new view.
 */
#include "xr/EditorCameraMovement.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

using namespace platform;

namespace Quorin::XR {

void EditorCameraMovement::Start() {
    const Vector3 e = transform().localEulerAngles();
    // Brings the pitch into the range around zero that Look clamps: 350 becomes -10, where an
    // unchanged 350 would jump to 89 on the first look.
    rotX = e.x > 180 ? e.x - 360 : e.x;
    rotY = e.y;
    localRotation = transform().localRotation();
}

void EditorCameraMovement::Update() {
    Look();
    Fly();
}

void EditorCameraMovement::Look() {
    if (!Input::GetMouseButton(1)) return;
    const Vector2 delta = Input::mouseDelta();
    mouseX = delta.x * arrowMouseSpeed * 0.1f;
    mouseY = delta.y * arrowMouseSpeed * 0.1f;
    rotY += mouseX;
    // Stopping a degree short of vertical keeps the view from tipping over.
    rotX = std::clamp(rotX - mouseY, -89.0f, 89.0f);  // the mouse up looks up
    localRotation = Quaternion::Euler(rotX, rotY, 0);
    transform().SetLocalRotation(localRotation);
}

void EditorCameraMovement::Fly() {
    Vector3 move{};
    if (Input::GetKey(KeyCode::UpArrow)) move.z += 1;
    if (Input::GetKey(KeyCode::DownArrow)) move.z -= 1;
    if (Input::GetKey(KeyCode::RightArrow)) move.x += 1;
    if (Input::GetKey(KeyCode::LeftArrow)) move.x -= 1;
    if (Input::GetKey(KeyCode::PageUp)) move.y += 1;
    if (Input::GetKey(KeyCode::PageDown)) move.y -= 1;
    if (move == Vector3{}) return;
    const float boost = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift) ? 4.0f : 1.0f;
    // Normalized so that two keys together are no faster than one; with arrowMouseSpeed at 2 this
    // gives 10 units per second, or 40 with Shift.
    transform().Translate(move.normalized() * (5 * arrowMouseSpeed * boost * Time::unscaledDeltaTime), Space::Self);
}

}  // namespace Quorin::XR
