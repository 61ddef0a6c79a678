/*
 * Takes an explosion from the object pool and sizes it by the saved view mode.
 */
#include "enemies/Explosion.h"

#include "gameplay/ObjectsPooler.h"
#include "persistence/XRSaveManager.h"
#include "platform/math/Quaternion.h"

using namespace platform;

void Explode(Vector3 position, float size, float passthroughSize) {
    GameObject* explosion = ObjectsPooler::instance->InstantiateAndDeactivatePooledObject(
        "SmallExplosionEffect", position, Quaternion::identity(), 1.5f);
    // Without a copy from the pool the effect is skipped.
    if (!explosion) return;
    const float scale = Quorin::XR::SaveManager::Instance->state.arModeOn ? passthroughSize : size;
    // Set on each use, as a pooled copy can carry an earlier scale.
    explosion->transform().SetLocalScale({scale, scale, scale});
}
