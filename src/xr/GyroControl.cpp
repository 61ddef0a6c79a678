#include "xr/GyroControl.h"

#include "platform/input/Input.h"
#include "platform/scene/Transform.h"

using namespace platform;

namespace Quorin::XR {

void GyroControl::Start() {}

void GyroControl::Update() {
    Transform& target = head ? head->transform() : transform();
    target.SetLocalRotation(HeadTracker::rotation());
}

}  // namespace Quorin::XR
