#include "enemies/TerraceRoboHealth.h"

#include "enemies/Explosion.h"
#include "gameplay/TerraceSpawner.h"

using namespace platform;

void TerraceRoboHealth::OnEnable() { currentHealth = maxHealth; }

void TerraceRoboHealth::OnHit(float damage) {
    currentHealth -= damage;
    if (currentHealth <= 0) DestroyBot();
}

// Explodes before it reports, unlike the flying robots; both happen within one call.
void TerraceRoboHealth::DestroyBot() {
    if (isMech) Explode(transform().position(), 40, 80);
    else Explode(transform().position(), 10, 20);
    TerraceSpawner::instance->RoboDestroyed(roboIndex);
    gameObject().SetActive(false);
}
