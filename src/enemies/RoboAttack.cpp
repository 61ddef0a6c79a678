/*
 * Splits an attack into damage, taken from PlayerHealth within the Attack call, and show, which
 * the ElectricArc routine plays over the following frames. The arc reads the player reference that
 * Start fetches, so Start must have run before the first attack.
 */
#include "enemies/RoboAttack.h"

#include "gameplay/GameController.h"
#include "gameplay/PlayerHealth.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"
#include "platform/render/LineRenderer.h"
#include "platform/time/Time.h"

using namespace platform;

void RoboAttack::Start() { player = GameController::instance->player; }

// Covers an attacker disabled in mid-arc, whose line would otherwise still be switched on.
void RoboAttack::OnDisable() { ShowLine(false); }

void RoboAttack::Attack() {
    if (GameController::instance->gameWinOver) return;
    StartRoutine(ElectricArc());
    PlayerHealth::instance->TakeDamage(damageAmount);
}

void RoboAttack::Attack(float attackTime) {
    if (GameController::instance->gameWinOver) return;
    StartRoutine(ElectricArc(attackTime));
    // The damage lands with the start of the arc, whatever becomes of the arc or the attacker.
    PlayerHealth::instance->TakeDamage(damageAmount);
}

Routine RoboAttack::ElectricArc() { return ElectricArc(0.2f); }

Routine RoboAttack::ElectricArc(float attackTime) {
    float timer = 0;
    if (attackSound) attackSound->Play();
    ShowLine(true);
    const float a = Random::Range(-1.0f, 1.0f);
    const float b = Random::Range(-1.0f, 1.0f);
    // Shifts the far end by up to 0.5 along the attacker's own x and z axes: a = 1 and b = -1 give
    // (0.5, 0, -0.5) before the rotation.
    zapNoise = transform().rotation() * (Vector3{a, 0, b} * 0.5f);
    // Both ends are set once per arc, so the line does not follow a player or attacker that moves
    // meanwhile.
    lineRenderer->SetPosition(0, shootEnd->transform().position());
    lineRenderer->SetPosition(1, player->position() + zapNoise);
    // With attackTime 0.5 and frames of 0.125 s the body runs four times, and the line goes off in
    // the frame after the fourth pass.
    while (timer < attackTime) {
        timer += Time::deltaTime;
        // A new texture offset every frame makes the arc flicker.
        lineRenderer->material().SetTextureOffset("_MainTex", {Random::Range(0.0f, 1.0f), 0});
        co_await NextFrame{};
    }
    ShowLine(false);
}

void RoboAttack::ShowLine(bool shown) {
    if (lineRenderer) lineRenderer->SetEnabled(shown);
}
