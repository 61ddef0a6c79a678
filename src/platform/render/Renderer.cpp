/*
 * Gives a renderer its own material on demand and builds ready-to-draw primitive objects.
 */
#include "platform/render/Renderer.h"

#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace platform {

Material& Renderer::material() {
    // Later calls return the same copy until SetMaterial clears the flag.
    if (!ownsInstance_) {
        sharedMaterial = sharedMaterial ? Material::Instance(*sharedMaterial) : Material::Create("Standard");
        ownsInstance_ = true;
    }
    return *sharedMaterial;
}

GameObject* CreatePrimitive(PrimitiveType type, std::string name, Transform* parent) {
    auto mesh = Mesh::Primitive(type);
    // Reads the mesh's name before the mesh is moved into the renderer below.
    GameObject* go = GameObject::Create(name.empty() ? mesh->name : std::move(name), parent);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->sharedMaterial = Material::Create("Standard");
    return go;
}

}  // namespace platform
