/*
 * Turns a RobotKind into a template that assembles the robot on an empty root. The root gets its
 * tag, layer, collider and health first, then the body model and the arc attack, and last the
 * movement, which is wired to the parts made before it. The numbers all come from the kind, so
 * tuning belongs in the kind's data.
 */
#include "content/Looks.h"
#include "content/TemplateKit.h"
#include "content/Templates.h"
#include "enemies/RoboAttack.h"
#include "enemies/RoboHealth.h"
#include "enemies/RoboMovement.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

namespace zentara::Templates {
namespace {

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
    // Looked up on the root, so the attack has to be added before this runs; Robot calls
    // AddArcAttack first for that reason.
    move->roboAttack = root.GetComponent<RoboAttack>();
    // Without head parts `lookAtPlayer` and `lookAtModel` are left as the component has them. The
    // " head" suffix keeps this mesh's name apart from the body's.
    if (!kind.head.empty()) {
        MeshRenderer* head = AddModel(root, "Head", SharedMesh(kind.name + " head", kind.head),
                                      Looks::Lit(kind.color * 0.8f, kind.glow * 2.0f, 0.6f));
        head->transform().SetLocalPosition(kind.headOffset);
        move->lookAtPlayer = true;
        move->lookAtModel = &head->gameObject();
    }
}

}  // namespace

ObjectTemplate Robot(const RobotKind& kind, int roboNumber) {
    // The kind is captured by reference and must outlive the template, as the entries of
    // RobotKinds() do.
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
                AddArcAttack(root, kind.muzzle, kind.arcColor, kind.damageAmount);
                AddFlight(root, kind, *body, *col);
            }};
}

}  // namespace zentara::Templates
