// The pool of reusable scene objects of a game scene: bullets, effects, robots, portals.
// A copy is free while it is inactive in the hierarchy; it returns by being deactivated.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectTemplate.h"

/// One entry of the pool's list.
struct PoolTemplate {
    platform::ObjectTemplate obj;  // its name is the name users ask for
    int pooledAmount = 0;          // copies made when the pool starts
    bool willGrow = false;         // a request may make a new copy when none is free
};

class ObjectsPooler : public platform::Component {
public:
    static inline platform::Ref<ObjectsPooler> instance;

    /// Set by the scene: the templates, in the order they are searched.
    std::vector<PoolTemplate> pooledObjectTemplates;
    /// Every copy made so far, in order of creation; never shrinks.
    std::vector<platform::Ref<platform::GameObject>> pooledObjectList;

    void Awake() override { instance = this; }
    void Start() override;

    /// A free copy (still inactive, where it was left), a new one from a growing template, or
    /// nullptr with one warning on stderr.
    platform::GameObject* GetPooledObject(const std::string& templateName);
    /// Places and activates a copy; nullptr (after the warning) when none could be had.
    platform::GameObject* InstantiatePooledObject(const std::string& templateName, platform::Vector3 position,
                                                  platform::Quaternion rotation);
    /// As InstantiatePooledObject, and deactivates the copy `time` seconds of game time later.
    platform::GameObject* InstantiateAndDeactivatePooledObject(const std::string& templateName,
                                                               platform::Vector3 position,
                                                               platform::Quaternion rotation, float time);

private:
    platform::GameObject* MakeCopy(const PoolTemplate& entry);
    platform::Routine DisableObject(platform::Ref<platform::GameObject> go, float time);
};
