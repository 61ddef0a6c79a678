/*
 * Turns the camera's aim into pooled bullets. Update fires when the timer has reached the rate and
 * a ray from the camera meets something, while Fire skips both conditions. Either way the timer
 * restarts and the effects play before the pool is asked, so they play even if no bullet can be
 * had.
 */
#include "gameplay/Shooter.h"

#include "gameplay/GameController.h"
#include "gameplay/ObjectsPooler.h"
#include "gameplay/PlayerBullet.h"
#include "persistence/GameRules.h"
#include "persistence/SaveManager.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {
constexpr float kAimRange = 1000;
constexpr float kMuzzleLead = 3;
}  // namespace

void Shooter::Start() { damage = GameRules::ArmourStat(SaveManager::instance->state.damage, SaveState{}.damage); }

void Shooter::Update() {
    if (GameController::instance->gameWinOver) return;
    if (autoShoot && timer >= firerate) {
        if (Transform* target = Aim()) {
            timer = 0;
            PlayShotEffects();
            FireBullet(target);
        }
    }
    // Capped, so a target that comes into view after a pause is shot at once.
    if (timer <= firerate + 0.1f) timer += Time::deltaTime;
}

void Shooter::Fire() {
    timer = 0;
    PlayShotEffects();
    // The aim may be null here; the bullet then flies along the muzzle's rotation.
    FireBullet(Aim());
}

Transform* Shooter::Aim() const {
    RaycastHit hit;
    if (!Physics::Raycast(cam->position(), cam->forward(), hit, kAimRange)) return nullptr;
    return hit.transform.get();
}

void Shooter::PlayShotEffects() {
    laserSound->Play();
    muzzleFlash->Play();
}

void Shooter::FireBullet(Transform* target) {
    GameObject* bullet = ObjectsPooler::instance->GetPooledObject("ShooterBulletArena");
    if (!bullet) return;
    Ref<PlayerBullet> shot = bullet->GetComponent<PlayerBullet>();
    // Filled in while the bullet is still inactive: its OnEnable turns it toward the target from
    // the position set below, so SetActive has to come last.
    shot->damage = damage;
    shot->target = target;
    bullet->transform().SetPosition(gunEnd->position() + gunEnd->forward() * kMuzzleLead);
    bullet->transform().SetRotation(gunEnd->rotation());
    bullet->SetActive(true);
}
