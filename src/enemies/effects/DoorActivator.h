// DoorActivator: plays an opening clip when something enters the trigger and a resetting clip
// TimeToReset seconds later; entries while the door is open are ignored.
#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Animation;
struct AnimationClip;
}  // namespace platform

class DoorActivator : public platform::Component {
public:
    std::shared_ptr<const platform::AnimationClip> AnimPlay;   ///< played on entry, by its name
    std::shared_ptr<const platform::AnimationClip> AnimReset;  ///< played when the door resets
    float TimeToReset = 0;                                     ///< seconds from entry to reset

    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;

    /// Private state, readable by tests and tools.
    bool open() const { return collide; }

private:
    platform::Ref<platform::Animation> AnimatorEffect;  // on the same object
    float timer = 0;
    bool collide = false;
};
