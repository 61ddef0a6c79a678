// VRInteractive: marks a UI element (with a collider) that the gaze can operate: looked at for a
// second, it presses its button or flips its toggle.
#pragma once

#include "platform/scene/Component.h"

namespace Quorin::XR {

class VRInteractive : public platform::Component {
public:
    bool Button = false;  ///< activation presses the element's UI button
    bool Toggle = false;  ///< activation flips its UI toggle (only when Button is false)
};

}  // namespace Quorin::XR
