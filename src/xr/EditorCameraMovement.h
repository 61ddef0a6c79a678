// EditorCameraMovement: a fly-through for developers on a desktop. While the right mouse button is
// held the mouse turns the object (arrowMouseSpeed tenths of a degree per pixel); the arrow keys
// move it along its view and sideways, Page Up and Page Down up and down, at 5 × arrowMouseSpeed
// units per second (Shift four times as fast). Real time, so it flies in a paused game too.
// Off in the shipped scenes; the settings switch it on (dev.flyCamera).
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/scene/Component.h"

namespace Quorin::XR {

class EditorCameraMovement : public platform::Component {
public:
    void Start() override;
    void Update() override;

private:
    void Look();
    void Fly();

    float arrowMouseSpeed = 2;
    float mouseX = 0, mouseY = 0;
    float rotY = 0, rotX = 0;
    platform::Quaternion localRotation;
};

}  // namespace Quorin::XR
