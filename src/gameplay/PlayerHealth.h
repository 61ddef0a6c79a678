// The player's health and its bar. Full health comes from the saved armour; enemies take it
// away through TakeDamage; at zero the game is lost. In multiplayer no damage lands.
#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Image.h"

class PlayerHealth : public platform::Component {
public:
    static inline platform::Ref<PlayerHealth> instance;

    platform::Ref<platform::Image> healthBar;  // filled: currentHealth / maxHealth
    float maxHealth = 50;
    float currentHealth = 0;
    bool isDead = false;

    void Awake() override { instance = this; }
    void Start() override;

    /// Ignored once the game is over and in multiplayer; health may go below zero.
    void TakeDamage(float damage);

private:
    void OnDead();
};
