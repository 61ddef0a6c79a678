/*
 * Lends out scene objects by name and takes them back when they are switched off. Start fills the
 * list with parked copies; a request scans that list first and makes a new copy only if a template
 * of that name may grow. InstantiatePooledObject builds on GetPooledObject, and the timed variant
 * adds a routine that deactivates the copy again. Only activation marks a copy as taken, so a
 * caller of GetPooledObject must activate it before asking for the same name again.
 */
#include "gameplay/ObjectsPooler.h"

#include "platform/log/Log.h"

using namespace platform;

void ObjectsPooler::Start() {
    pooledObjectList.clear();
    // One build scope for the whole fill: the copies are parked inactive before their hooks
    // could run, so their start-of-life code runs only when they are handed out.
    BuildScope scope;
    for (const PoolTemplate& entry : pooledObjectTemplates) {
        for (int i = 0; i < entry.pooledAmount; ++i) MakeCopy(entry)->SetActive(false);
    }
}

GameObject* ObjectsPooler::MakeCopy(const PoolTemplate& entry) {
    GameObject* copy = Instantiate(entry.obj);
    copy->transform().SetParent(&transform(), true);
    pooledObjectList.emplace_back(copy);
    return copy;
}

GameObject* ObjectsPooler::GetPooledObject(const std::string& templateName) {
    // Copies are matched by template name plus this suffix, so a copy that is renamed can no
    // longer be found.
    const std::string wanted = templateName + "(Clone)";
    for (const Ref<GameObject>& ref : pooledObjectList) {
        GameObject* copy = ref.get();
        if (copy && !copy->activeInHierarchy() && copy->name == wanted) return copy;
    }
    for (const PoolTemplate& entry : pooledObjectTemplates) {
        if (entry.obj.name == templateName && entry.willGrow) return MakeCopy(entry);
    }
    Log::Warning("the object pool has no free \"" + templateName + "\"");
    return nullptr;
}

GameObject* ObjectsPooler::InstantiatePooledObject(const std::string& templateName, Vector3 position,
                                                   Quaternion rotation) {
    GameObject* copy = GetPooledObject(templateName);
    if (!copy) return nullptr;
    // Placed before activation, because OnEnable code such as PlayerBullet's already works from
    // the position.
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(rotation);
    copy->SetActive(true);
    return copy;
}

GameObject* ObjectsPooler::InstantiateAndDeactivatePooledObject(const std::string& templateName, Vector3 position,
                                                                Quaternion rotation, float time) {
    GameObject* copy = InstantiatePooledObject(templateName, position, rotation);
    if (copy) StartRoutine(DisableObject(copy, time));
    return copy;
}

Routine ObjectsPooler::DisableObject(Ref<GameObject> go, float time) {
    co_await WaitSeconds(time);
    // Tested after the wait, since the object may be gone by then.
    if (go) go->SetActive(false);
}
