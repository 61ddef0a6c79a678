// AccControl: steers its object with the device's tilt (the accelerometer), every physics step:
// sideways tilt turns it about the world's vertical, forward tilt pitches it about its own x axis.
// Small tilts inside the dead bands (±0.1 g sideways, ±0.25 g forward) leave it still.
#pragma once

#include "platform/scene/Component.h"

namespace Quorin::XR {

class AccControl : public platform::Component {
public:
    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;

private:
    bool supportsAccelerometer = false;
};

}  // namespace Quorin::XR
