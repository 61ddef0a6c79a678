/*
 * Fills the player's health from the saved armour, lowers it and the bar with each accepted hit,
 * and reports the loss once nothing is left.
 */
#include "gameplay/PlayerHealth.h"

#include "gameplay/GameController.h"
#include "persistence/GameRules.h"
#include "persistence/SaveManager.h"

void PlayerHealth::Start() {
    isDead = false;
    maxHealth = currentHealth = GameRules::ArmourStat(SaveManager::instance->state.health, SaveState{}.health);
    healthBar->SetFillAmount(currentHealth / maxHealth);
}

void PlayerHealth::TakeDamage(float damage) {
    if (GameController::instance->gameWinOver) return;
    if (GameRules::IsMultiplayer(SaveManager::instance->state.gameModeSelected)) return;
    currentHealth -= damage;
    // A hit of 10 at 5 of 50 leaves -5, so the bar is handed -0.1.
    healthBar->SetFillAmount(currentHealth / maxHealth);
    if (currentHealth <= 0) OnDead();
}

void PlayerHealth::OnDead() {
    GameController::instance->GameWinOver(false);
    isDead = true;
}
