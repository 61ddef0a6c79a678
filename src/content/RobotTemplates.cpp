#include <map>

#include "content/Clips.h"
#include "content/Looks.h"
#include "content/Templates.h"
#include "enemies/RoboAttack.h"
#include "enemies/RoboHealth.h"
#include "enemies/RoboMovement.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

namespace zentara::Templates {
namespace {

// Meshes are shared by every copy of a kind; materials are not, so each robot warps on its own.
std::shared_ptr<const Mesh> SharedMesh(const std::string& name, const std::vector<MeshPart>& parts) {
    static std::map<std::string, std::shared_ptr<const Mesh>> meshes;
    auto& mesh = meshes[name];
    if (!mesh) mesh = CombineParts(name, parts);
    return mesh;
}

MeshRenderer* AddModel(GameObject& parent, const std::string& name, std::shared_ptr<const Mesh> mesh,
                       std::shared_ptr<Material> material) {
    GameObject* model = GameObject::Create(name, &parent.transform());
    auto* renderer = model->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->SetMaterial(std::move(material));
    return renderer;
}

void AddFlight(GameObject& root, const RobotKind& kind, MeshRenderer& body, Collider& col) {
    auto* move = root.AddComponent<RoboMovement>();
    const RobotFlight& f = kind.flight;
    move->flyspeed = f.flyspeed;
    move->turnSpeed = f.turnSpeed;
    move->attackDist = f.attackDist;
    move->farDist = f.farDist;
    move->endSpeedRatio = f.endSpeedRatio;
    move->waitTime = f.waitTime;
    move->hideTime = f.hideTime;
    move->waitAtFarEnd = f.waitAtFarEnd;
    move->canHide = f.canHide;
    move->meshRenderer = &body;
    move->col = &col;
    move->mat = body.sharedMaterial;
    move->roboAttack = root.GetComponent<RoboAttack>();
    if (!kind.head.empty()) {
        MeshRenderer* head = AddModel(root, "Head", SharedMesh(kind.name + " head", kind.head),
                                      Looks::Lit(kind.color * 0.8f, kind.glow * 2.0f, 0.6f));
        head->transform().SetLocalPosition(kind.headOffset);
        move->lookAtPlayer = true;
        move->lookAtModel = &head->gameObject();
    }
}

void AddAttack(GameObject& root, const RobotKind& kind) {
    auto* attack = root.AddComponent<RoboAttack>();
    attack->damageAmount = kind.damageAmount;
    GameObject* muzzle = GameObject::Create("ShootEnd", &root.transform());
    muzzle->transform().SetLocalPosition(kind.muzzle);
    attack->shootEnd = muzzle;

    GameObject* arc = GameObject::Create("Arc", &root.transform());
    auto* line = arc->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetWidth(0.9f, 0.4f);
    line->SetMaterial(Looks::Arc(kind.arcColor));
    line->SetEnabled(false);
    attack->lineRenderer = line;

    auto* zap = root.AddComponent<AudioSource>();
    zap->clip = Clips::Zap();
    zap->playOnAwake = false;
    zap->volume = 0.7f;
    attack->attackSound = zap;
}

}  // namespace

ObjectTemplate Robot(const RobotKind& kind, int roboNumber) {
    return {kind.name, [&kind, roboNumber](GameObject& root) {
                root.tag = "Vortan";
                root.SetLayer("Vortan");
                auto* col = root.AddComponent<SphereCollider>();
                col->radius = kind.colliderRadius;
                auto* health = root.AddComponent<RoboHealth>();
                health->roboNumber = roboNumber;
                health->maxHealth = kind.maxHealth;
                health->scorePoints = kind.scorePoints;
                MeshRenderer* body = AddModel(root, "Body", SharedMesh(kind.name, kind.body), Looks::Warp(kind.color, kind.glow));
                AddAttack(root, kind);
                AddFlight(root, kind, *body, *col);
            }};
}

}  // namespace zentara::Templates
