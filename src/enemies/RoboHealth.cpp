#include "enemies/RoboHealth.h"

#include "gameplay/CareerRoboSpawn.h"
#include "gameplay/ObjectsPooler.h"
#include "persistence/XRSaveManager.h"
#include "platform/math/Quaternion.h"

using namespace platform;

void RoboHealth::OnEnable() { currentHealth = maxHealth; }

void RoboHealth::OnHit(float damage) {
    currentHealth -= damage;
    if (currentHealth > 0) return;
    CareerRoboSpawn::instance->RoboDestroyed(roboNumber);
    GameObject* explosion = ObjectsPooler::instance->InstantiateAndDeactivatePooledObject(
        "SmallExplosionEffect", transform().position(), Quaternion::identity(), 1.5f);
    if (explosion) {
        const float size = Quorin::XR::SaveManager::Instance->state.arModeOn ? 20.0f : 10.0f;
        explosion->transform().SetLocalScale({size, size, size});
    }
    gameObject().SetActive(false);
}
