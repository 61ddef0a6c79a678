/*
 * Launch takes a copy from the pool and only then fills in player and damage, so the aiming is
 * left to Update, in the first frame that finds a player. After that, Update just moves the
 * missile along its nose. A flight ends by deactivation, either in OnTriggerEnter or in Recall.
 */
#include "enemies/Missile.h"

#include "gameplay/ObjectsPooler.h"
#include "gameplay/PlayerHealth.h"
#include "platform/physics/Collider.h"
#include "platform/time/Time.h"

using namespace platform;

void Missile::Launch(const std::string& poolName, Vector3 position, const Ref<Transform>& player, float damage) {
    GameObject* copy = ObjectsPooler::instance->InstantiatePooledObject(poolName, position, Quaternion::identity());
    if (!copy) return;  // the pool has said why
    Missile* missile = copy->GetComponent<Missile>();
    missile->player = player;
    missile->damage = damage;
}

void Missile::OnEnable() {
    // A pooled copy still has this flag set from its last flight; without the reset it would never
    // aim again.
    setTarget = false;
    StartRoutine(Recall());
}

void Missile::Update() {
    if (player && !setTarget) {
        setTarget = true;
        target = player->position() + Vector3{0, -5, 0};
        transform().LookAt(target);
    }
    transform().Translate(Vector3::forward() * (speed * Time::deltaTime), Space::Self);
}

void Missile::OnTriggerEnter(Collider& other) {
    // Contact with anything else is ignored, and the missile keeps flying.
    if (!other.CompareTag("Player")) return;
    if (auto* health = other.GetComponent<PlayerHealth>()) health->TakeDamage(damage);
    gameObject().SetActive(false);
}

Routine Missile::Recall() {
    co_await WaitSeconds(lifeTime);
    gameObject().SetActive(false);
}
