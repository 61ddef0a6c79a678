// One finger on the screen as seen in this frame. Positions are pixels from the lower-left corner.
#pragma once

#include "platform/math/Vector3.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;          // the lowest id free when the finger went down; kept until it lifts
    Vector2 position;
    Vector2 deltaPosition;     // moved since the previous frame
    float deltaTime = 0;       // seconds since the previous change
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace platform
