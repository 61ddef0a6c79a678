// A player bullet: turns toward its target once, flies straight for one second of game time,
// scores and hurts the enemies it enters, and stops with a spark on the "Vortan" layer.
#pragma once

#include "platform/scene/Component.h"

class PlayerBullet : public platform::Component {
public:
    platform::Ref<platform::Transform> target;  // set by the weapon; cleared on deactivation
    float speed = 10;                           // units per second
    float damage = 0;                           // set by the weapon

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnDisable() override { target = nullptr; }

private:
    platform::Routine DestroyGo();
};
