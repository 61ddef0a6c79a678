// Autoplay: a player that looks at the game and moves its finger or its head, nothing more.
// Before each frame it finds the nearest robot it can see and turns the view toward it at a
// bounded rate, through the game's own input path: touch drags on the touch field in the normal
// view, the head orientation in the head-tracked views. The weapon fires on its own.
#pragma once

#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/scene/Ref.h"

class RoboHealth;
namespace platform {
class Collider;
class Transform;
}  // namespace platform

namespace zentara {

class Autoplay {
public:
    /// A heading: yaw right positive, pitch up positive, degrees.
    struct Aim {
        float yaw;
        float pitch;
    };

    /// Fastest turn of the view, degrees per second (a quick but human flick).
    float maxTurnRate = 150.0f;
    /// Degrees of view turned per pixel of drag: the normal view's sensitivity, learnt by playing.
    float dragDegreesPerPixel = 0.2f;

    /// Feeds the input of the coming frame, `frameSeconds` long.
    void BeforeFrame(float frameSeconds);

private:
    struct Robot {
        platform::Ref<RoboHealth> health;
        platform::Ref<platform::Collider> collider;
    };
    void RefreshRobots();
    const Robot* NearestVisible(const platform::Transform& eye) const;
    Aim Wanted(const platform::Transform& eye) const;
    void Drag(const platform::Transform& eye, Aim step);
    void Turn(const platform::Transform& eye, Aim step);

    std::vector<Robot> robots_;
    std::size_t poolSizeSeen_ = 0;
    int finger_ = -1;
    platform::Vector2 fingerAt_{};
    bool liftedLastFrame_ = false;
    platform::Quaternion head_{};
    bool headFed_ = false;
};

}  // namespace zentara
