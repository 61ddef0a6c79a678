// Autoplay: a player that looks at the game and moves its finger or its head, nothing more.
// Before each frame it finds the nearest enemy it can see (a flying robot, a terrace enemy or a
// part of a snake) and turns the view toward it at a bounded rate, through the game's own input
// path: touch drags on the touch field in the normal view, the head orientation in the
// head-tracked views. The weapon fires on its own.
#pragma once

#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/scene/Ref.h"

class Damageable;
namespace platform {
class Collider;
class GameObject;
class Renderer;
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
    /// Frames between two looks round for the nearest enemy (a player's reaction time); the one
    /// chosen is followed every frame, and a new one is chosen at once when it is gone.
    int framesBetweenLooks = 5;

    /// Feeds the input of the coming frame, `frameSeconds` long.
    void BeforeFrame(float frameSeconds);

private:
    /// One collider the bullets can hurt something through, and the model that shows it.
    struct Target {
        platform::Ref<Damageable> health;
        platform::Ref<platform::Collider> collider;
        platform::Ref<platform::Renderer> model;
    };
    void RefreshTargets();
    void AddTargets(platform::GameObject& copy);
    static bool Visible(const Target& target);
    const Target* NearestVisible(const platform::Transform& eye) const;
    Aim Wanted(const platform::Transform& eye);
    void Drag(const platform::Transform& eye, Aim step);
    void Turn(const platform::Transform& eye, Aim step);

    std::vector<Target> targets_;
    const Target* chosen_ = nullptr;  // into targets_
    int framesSinceLook_ = 0;
    std::size_t poolSizeSeen_ = 0;
    int finger_ = -1;
    platform::Vector2 fingerAt_{};
    bool liftedLastFrame_ = false;
    platform::Quaternion head_{};
    bool headFed_ = false;
};

}  // namespace zentara
