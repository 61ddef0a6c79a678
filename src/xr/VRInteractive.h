// VRInteractive: marks a UI element (with a collider) that the gaze can operate: looked at for a
// second, it presses its button or flips its toggle.
#pragma once

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/time/Time.h"

namespace Quorin::XR {

class VRInteractive : public platform::Component {
public:
    bool Button = false;  ///< activation presses the element's UI button
    bool Toggle = false;  ///< activation flips its UI toggle (only when Button is false)

    /// The frame since which the element has been on screen: one that appears under a resting
    /// gaze has not been looked at yet.
    std::int64_t shownSinceFrame() const { return shownSince_; }
    void OnEnable() override { shownSince_ = platform::Time::frameCount; }

private:
    std::int64_t shownSince_ = 0;
};

}  // namespace Quorin::XR
