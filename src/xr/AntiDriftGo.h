// AntiDriftGo: the drift rotator of a play scene. It turns its own object about its vertical axis
// at driftValue degrees per second; the head lies below it, so the turn cancels the head's
// measured yaw drift. One second after the scene starts it takes over the meter's last rate.
#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class AntiDriftGo : public platform::Component {
public:
    /// The newest rotator; never cleared.
    static inline platform::Ref<AntiDriftGo> instance;

    platform::Ref<platform::GameObject> head;  ///< the head (camera) object; set in the scene
    float driftValue = 0;                       ///< degrees per second

    void Awake() override { instance = this; }
    void Start() override { StartRoutine(TakeOverRateCo()); }
    void Update() override;

private:
    platform::Routine TakeOverRateCo();
};
