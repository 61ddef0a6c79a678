/*
 * Refills health at every activation, so a robot reused from the pool starts whole, and lets OnHit
 * carry out the destruction.
 */
#include "enemies/RoboHealth.h"

#include "enemies/Explosion.h"
#include "gameplay/CareerRoboSpawn.h"

using namespace platform;

void RoboHealth::OnEnable() { currentHealth = maxHealth; }

void RoboHealth::OnHit(float damage) {
    currentHealth -= damage;
    // Exactly zero is already fatal: a hit of 1 destroys a robot with maxHealth 1.
    if (currentHealth > 0) return;
    CareerRoboSpawn::instance->RoboDestroyed(roboNumber);
    Explode(transform().position(), 10, 20);
    gameObject().SetActive(false);
}
