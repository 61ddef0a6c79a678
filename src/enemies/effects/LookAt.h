// LookAt: keeps an object facing another, by default the player.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class LookAt : public platform::Component {
public:
    platform::Ref<platform::GameObject> target;  ///< the first object tagged "Player" when not set

    void OnEnable() override;
    void Update() override;
};
