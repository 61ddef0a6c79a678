// Object templates: named factories that build an object tree, and Instantiate.
#pragma once

#include <functional>
#include <string>

#include "platform/math/Quaternion.h"
#include "platform/scene/GameObject.h"

namespace platform {

struct ObjectTemplate {
    std::string name;
    /// Fills the root (already named `name`): components, children, fields, its own activity.
    std::function<void(GameObject& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

/// Builds the template; the root is named name + "(Clone)". Hooks of the new objects
/// (Awake, OnEnable for the active ones) run in creation order before this returns.
GameObject* Instantiate(const ObjectTemplate& templ, Transform* parent = nullptr);
GameObject* Instantiate(const ObjectTemplate& templ, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

/// Holds back the hooks of every object created in its lifetime until it ends (scene builders, tests).
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

namespace Resources {
/// Makes a template loadable under a resource path such as "QuorinResources/JoystickSetup".
void Register(std::string path, ObjectTemplate templ);
/// nullptr when nothing is registered there.
const ObjectTemplate* Load(const std::string& path);
void Clear();
}  // namespace Resources

}  // namespace platform
