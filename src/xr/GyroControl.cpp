#include "xr/GyroControl.h"

#include "platform/device/XRDevice.h"
#include "platform/input/Input.h"
#include "platform/scene/Transform.h"

using namespace platform;

namespace Quorin::XR {

void GyroControl::OnEnable() { HeadTracker::SetMouseLook(true); }
void GyroControl::OnDisable() { HeadTracker::SetMouseLook(false); }

// The device stays loaded for its head tracking; the split-screen views are the game's own cameras.
void GyroControl::Start() { XRDevice::SetRenderingEnabled(false); }

void GyroControl::Update() {
    Transform& target = head ? head->transform() : transform();
    target.SetLocalRotation(HeadTracker::rotation());
}

}  // namespace Quorin::XR
