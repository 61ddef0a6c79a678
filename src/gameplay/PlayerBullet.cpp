/*
 * Drives one pooled shot from activation to deactivation. Activation turns it toward the target
 * and starts its one-second life, Update moves it along its own forward axis, and trigger contacts
 * deal score and damage. Both endings switch the object off, which leaves the copy free for the
 * pool.
 */
#include "gameplay/PlayerBullet.h"

#include "gameplay/GameController.h"
#include "gameplay/HitTable.h"
#include "gameplay/ObjectsPooler.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Layers.h"
#include "platform/time/Time.h"

using namespace platform;

void PlayerBullet::OnEnable() {
    StartRoutine(DestroyGo());
    // Without a target the bullet keeps the rotation it was given before activation.
    if (target) transform().LookAt(target->position());
}

void PlayerBullet::Update() { transform().Translate(Vector3::forward() * (speed * Time::deltaTime), Space::Self); }

void PlayerBullet::OnTriggerEnter(Collider& other) {
    GameObject& hit = other.gameObject();
    if (Damageable* health = FindHitTarget(hit)) {
        GameController::instance->AddScore(health->scorePoints);
        health->OnHit(damage);
    }
    if (hit.layer == LayerMask::NameToLayer("Vortan")) {
        gameObject().SetActive(false);
        ObjectsPooler::instance->InstantiateAndDeactivatePooledObject("HitParticles", transform().position(),
                                                                     Quaternion::identity(), 0.2f);
    }
}

Routine PlayerBullet::DestroyGo() {
    co_await WaitSeconds(1);
    gameObject().SetActive(false);
}
