#include "content/TemplateKit.h"

#include <map>

#include "content/Looks.h"
#include "enemies/RoboAttack.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/LineRenderer.h"

using namespace platform;

namespace zentara::Templates {

namespace {

// Each shared mesh's lighter stand-in, where it has one with fewer triangles.
std::map<const Mesh*, std::shared_ptr<const Mesh>>& LighterMeshes() {
    static std::map<const Mesh*, std::shared_ptr<const Mesh>> lighter;
    return lighter;
}

}  // namespace

// The name alone is the key: once it is known, `parts` is ignored and the first mesh comes back.
// Different shapes therefore need different names, as with the snake's SnakePart1, SnakePart2 and
// so on.
std::shared_ptr<const Mesh> SharedMesh(const std::string& name, const std::vector<MeshPart>& parts) {
    static std::map<std::string, std::shared_ptr<const Mesh>> meshes;
    auto& mesh = meshes[name];
    if (!mesh) {
        mesh = CombineParts(name, parts);
        std::shared_ptr<const Mesh> lighter = CombineParts(name + " lighter", parts, PartDetail::lighter);
        // The raw pointer stays valid as a key because `meshes` holds on to the mesh.
        if (lighter->triangleCount() < mesh->triangleCount()) LighterMeshes()[mesh.get()] = std::move(lighter);
    }
    return mesh;
}

MeshRenderer* AddModel(GameObject& parent, const std::string& name, std::shared_ptr<const Mesh> mesh,
                       std::shared_ptr<Material> material) {
    GameObject* model = GameObject::Create(name, &parent.transform());
    auto* renderer = model->AddComponent<MeshRenderer>();
    // This lookup has to come before the move below, which leaves `mesh` empty.
    if (auto lighter = LighterMeshes().find(mesh.get()); lighter != LighterMeshes().end())
        renderer->lighterMesh = lighter->second;
    renderer->mesh = std::move(mesh);
    renderer->SetMaterial(std::move(material));
    return renderer;
}

RoboAttack* AddArcAttack(GameObject& root, Vector3 muzzle, Color arcColor, float damage, AudioSource* sound) {
    auto* attack = root.AddComponent<RoboAttack>();
    attack->damageAmount = damage;
    GameObject* end = GameObject::Create("ShootEnd", &root.transform());
    end->transform().SetLocalPosition(muzzle);
    attack->shootEnd = end;

    GameObject* arc = GameObject::Create("Arc", &root.transform());
    auto* line = arc->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetWidth(0.9f, 0.4f);
    line->SetMaterial(Looks::Arc(arcColor));
    line->SetEnabled(false);
    attack->lineRenderer = line;
    attack->attackSound = sound ? sound : AddSource(root, Clips::Zap(), 0.7f);
    return attack;
}

AudioSource* AddSource(GameObject& on, Clips::Clip clip, float volume, bool loop) {
    auto* source = on.AddComponent<AudioSource>();
    source->clip = std::move(clip);
    source->volume = volume;
    source->loop = loop;
    source->playOnAwake = false;
    return source;
}

}  // namespace zentara::Templates
