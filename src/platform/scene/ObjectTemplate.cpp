/*
 * Turns templates into live object trees and keeps the registry that finds them by path.
 * Instantiate does all its work inside a BuildScope, so the new objects' hooks wait until the tree
 * is complete.
 */
#include "platform/scene/ObjectTemplate.h"

#include <map>

#include "platform/scene/World.h"

namespace platform {

BuildScope::BuildScope() { detail::World::BeginConstruction(); }
BuildScope::~BuildScope() { detail::World::EndConstruction(); }

GameObject* Instantiate(const ObjectTemplate& templ, Vector3 position, Quaternion rotation, Transform* parent) {
    GameObject* root;
    {
        // The inner block ends the scope before the return, so Awake already sees the final name
        // and placement. Inside an outer BuildScope the hooks wait for that one instead.
        BuildScope scope;
        root = GameObject::Create(templ.name, parent);
        if (templ.build) templ.build(*root);
        root->name = templ.name + "(Clone)";
        root->transform().SetPosition(position);
        root->transform().SetRotation(rotation);
    }
    return root;
}

GameObject* Instantiate(const ObjectTemplate& templ, Transform* parent) {
    GameObject* root;
    {
        BuildScope scope;
        root = GameObject::Create(templ.name, parent);
        if (templ.build) templ.build(*root);
        root->name = templ.name + "(Clone)";
    }
    return root;
}

namespace Resources {
namespace {
std::map<std::string, ObjectTemplate>& Registry() {
    static std::map<std::string, ObjectTemplate> registry;
    return registry;
}
}  // namespace

void Register(std::string path, ObjectTemplate templ) { Registry()[std::move(path)] = std::move(templ); }

// The pointer leads into a map node: registering other paths leaves it valid, Clear does not.
const ObjectTemplate* Load(const std::string& path) {
    auto it = Registry().find(path);
    return it == Registry().end() ? nullptr : &it->second;
}

void Clear() { Registry().clear(); }

}  // namespace Resources
}  // namespace platform
