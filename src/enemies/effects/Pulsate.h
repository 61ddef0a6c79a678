// Pulsate: grows and shrinks another object's scale for ever, by a fixed step per frame.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Pulsate : public platform::Component {
public:
    platform::Ref<platform::GameObject> targetGo;  ///< the object whose scale pulses
    float approachSpeed = 0.02f;  ///< change of the scale factor per frame
    float growthBound = 2;
    float shrinkBound = 0.5f;

    /// A pulse started while the game is paused does nothing until the next activation.
    void OnEnable() override { StartRoutine(Pulse()); }

    /// Private state, readable by tests and tools.
    float ratio() const { return currentRatio; }

private:
    platform::Routine Pulse();

    float currentRatio = 1;  // not reset on activation: a pulse goes on where it stopped
};
