// AntiDrift: the drift meter, kept for the whole run. Its button starts a measurement: the head's
// world yaw now and one second of game time later; the difference, taken as degrees per second, is
// handed to the scene's AntiDriftGo, which turns against it. A new scene's rotator takes over the
// last measured rate.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class AntiDrift : public platform::Component {
public:
    static inline platform::Ref<AntiDrift> instance;

    platform::Ref<platform::GameObject> head;  ///< copied each frame from AntiDriftGo's
    float oldY = 0, newY = 0;
    float timer = 0;
    bool checkingDrift = true;
    bool calculateDrift = true;
    float driftValue = 0;

    void Awake() override;
    void Start() override { driftValue = 0; }
    void Update() override { Drift(); }
    /// Bound to the drift-correction button: starts a new measurement.
    void OnClickAntiDrift();
    void Drift();
};
