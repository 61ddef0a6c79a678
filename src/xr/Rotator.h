// Rotator: spins its object about its own axes by (x, y, z) degrees every frame (per frame, not
// per second), and not at all while the game is paused.
#pragma once

#include "platform/scene/Component.h"

namespace Quorin::XR {

class Rotator : public platform::Component {
public:
    float x = 0, y = 0, z = 0;  ///< set in the scene

    void Update() override;
};

}  // namespace Quorin::XR
