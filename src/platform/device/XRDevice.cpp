/*
 * Sets the device name and the view switch together, so unloading also turns the view off.
 */
#include "platform/device/XRDevice.h"

namespace platform {

void XRDevice::Load(const std::string& name) {
    name_ = name;
    rendering_ = !name.empty();
}

void XRDevice::ResetForTests() {
    name_.clear();
    rendering_ = false;
}

}  // namespace platform
