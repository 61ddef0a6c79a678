// WalkingFilter: watches the device's acceleration along its y axis every physics step. A sharp
// change (faster than derivativeThreshold g per second over a window of at least deltaDerivative
// seconds) counts as a jump lasting timeJump seconds; a reading above upperLiM and one below
// lowerLiM less than walkMinTime apart count as walking, reported to the empty hook move().
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class WalkingFilter : public platform::Component {
public:
    float debugAcc = 0;               ///< test value of the y acceleration
    bool debugAccelerationOn = true;  ///< use -debugAcc in place of the sensor
    float lowerLiM = -1.3f;
    float upperLiM = -0.7f;
    float walkMinTime = 0.8f;
    float speedFactor = 0.01f;        ///< not read by the filter
    float jumpTresHold = -0.6f;       ///< not read by the filter
    float deltaDerivative = 0.05f;
    float derivativeThreshold = 20;
    float Dacc = 0;                   ///< |change of y acceleration| over the last window, g/s
    bool jumping = false;
    float JumpSpeed = 250;            ///< not read by the filter
    float timeJump = 1;
    platform::Ref<platform::Transform> head;  ///< not read by the filter

    void Start() override;
    void FixedUpdate() override;

    /// The movement hook: moves nothing.
    void move(float v);
    void jump();
    void stopJump() { jumping = false; }
    void restartMax() { max = 0; }

    /// Walking steps seen so far (calls of move).
    long walkingSteps() const { return steps_; }
    float maxDacc() const { return max; }

private:
    float acc_j_1 = 0;
    float acc_j = 0;
    float max = 0;
    double LOWtime = 500;
    double UPtime = 1000;
    float elapsed = 0;
    float accX = 0, accY = 0, accZ = 0;
    long steps_ = 0;
};
