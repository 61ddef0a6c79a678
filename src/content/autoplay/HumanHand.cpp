#include "content/autoplay/HumanHand.h"

#include <cmath>

namespace zentara {

AimAngles HumanHand::Step(AimAngles error, AimAngles aimRate, float seconds) {
    if (seconds <= 0) return {};
    // The tremor is a slow random wander (mean-reverting), so it drifts rather than jitters.
    std::normal_distribution<float> noise(0, 1);
    const float pull = std::fmin(1.0f, seconds / tremorSeconds);
    const float kick = tremorDegrees * std::sqrt(2 * pull);
    tremor_.yaw += -tremor_.yaw * pull + kick * noise(random_);
    tremor_.pitch += -tremor_.pitch * pull + kick * noise(random_);
    error.yaw += tremor_.yaw;
    error.pitch += tremor_.pitch;

    // A spring toward the aim point with too little damping to stop dead on it; the damping
    // works against the difference from the pursued rate, not against all motion.
    const float w = responsePerSecond;
    const AimAngles pursued{aimRate.yaw * pursuitGain, aimRate.pitch * pursuitGain};
    velocity_.yaw += (w * w * error.yaw - 2 * damping * w * (velocity_.yaw - pursued.yaw)) * seconds;
    velocity_.pitch += (w * w * error.pitch - 2 * damping * w * (velocity_.pitch - pursued.pitch)) * seconds;
    const float speed = std::hypot(velocity_.yaw, velocity_.pitch);
    const float most = maxTurnRate();
    if (speed > most) velocity_ = {velocity_.yaw * most / speed, velocity_.pitch * most / speed};
    return {velocity_.yaw * seconds, velocity_.pitch * seconds};
}

}  // namespace zentara
