/*
 * Builds the arena's portal: a ring with a glowing core that grows open and shrinks shut, and a
 * spawner that is given start points across it. The template adds the gate's objects, then the
 * animator with the shared controller, and hands that animator, two sounds and the robot lists to
 * the Spawner. The controller finds the gate and core by their object names, so the names in the
 * tween paths and in AddPortalGate must agree.
 */
#include "content/Clips.h"
#include "content/Looks.h"
#include "content/MeshKit.h"
#include "content/RobotKinds.h"
#include "content/TemplateKit.h"
#include "content/Templates.h"
#include "gameplay/Spawner.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

namespace zentara::Templates {

// Closed (the gate shrunk to nothing) → opening → open (the core pulses) → closing → closed.
std::shared_ptr<const AnimatorController> PortalAnimation() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "Portal";
        const Vector3 none{0, 0, 0}, full{1, 1, 1};
        auto scale = [](Vector3 from, Vector3 to, std::string path = "Gate") {
            Tween t;
            t.path = std::move(path);
            t.property = TweenProperty::LocalScale;
            t.from = from;
            t.to = to;
            return t;
        };
        // Opening and Closing each take one second and name the state that follows them, so a
        // trigger only has to start the movement.
        c->states = {
            {"Closed", 0.1f, false, {scale(none, none)}, ""},
            {"Opening", 1.0f, false, {scale(none, full)}, "Open"},
            {"Open", 0.8f, true, {scale(full, full), scale({0.9f, 0.9f, 1}, {1.08f, 1.08f, 1}, "Gate/Core")}, ""},
            {"Closing", 1.0f, false, {scale(full, none)}, "Closed"},
        };
        c->transitions = {{"", "PortalOpen", "Opening"}, {"", "PortalClose", "Closing"}};
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

void AddPortalGate(GameObject& root) {
    GameObject* gate = GameObject::Create("Gate", &root.transform());
    // Matches the Closed pose, so the gate has no size before the animation first sets it.
    gate->transform().SetLocalScale({0, 0, 0});
    // The meshes are static, so every portal shares them. Scale is applied before the turn about
    // x: the ring is widened to radius 0.5 × 14 = 7 while lying flat, then stood upright to face
    // along z.
    static auto ringMesh = CombineParts("PortalRing", {{PrimitiveType::Torus, {}, {90, 0, 0}, {14, 8, 14}},
                                                       {PrimitiveType::Torus, {}, {90, 0, 0}, {11, 3, 11}}});
    auto* ring = gate->AddComponent<MeshRenderer>();
    ring->mesh = ringMesh;
    ring->SetMaterial(Looks::Lit(Color::Hex(0x311B92), Color::Hex(0x7C4DFF), 0.8f));

    GameObject* core = GameObject::Create("Core", &gate->transform());
    static auto coreMesh = CombineParts("PortalCore", {{PrimitiveType::Sphere, {}, {}, {12, 12, 0.6f}}});
    auto* glow = core->AddComponent<MeshRenderer>();
    glow->mesh = coreMesh;
    glow->SetMaterial(Looks::Glow(Color{0.4f, 0.3f, 1.0f, 0.8f}));
}

ObjectTemplate Portal() {
    return {"Portal", [](GameObject& root) {
                AddPortalGate(root);
                auto* animator = root.AddComponent<Animator>();
                animator->controller = PortalAnimation();
                auto* spawner = root.AddComponent<Spawner>();
                spawner->anim = animator;
                spawner->transitionAudio = AddSource(root, Clips::PortalTransition(), 0.6f);
                spawner->portalAudio = AddSource(root, Clips::PortalHum(), 0.4f, true);
                // Five points across the gate, far enough apart that robots never start inside each other.
                const Vector3 points[] = {{0, 0, 0}, {-3.5f, 2, 0}, {3.5f, 2, 0}, {-2.5f, -3, 0}, {2.5f, -3, 0}};
                for (int i = 0; i < 5; ++i) {
                    // Children of the root and not of the gate, whose zero scale would otherwise
                    // pull all five points into the centre. The farthest lies about 4 units out,
                    // inside the core's radius of 6.
                    GameObject* point = GameObject::Create("StartPt" + std::to_string(i), &root.transform());
                    point->transform().SetLocalPosition(points[i]);
                    spawner->startPts.push_back(&point->transform());
                }
                // This list and `roboSpawnAt` are matched by kind index, so both need the same
                // order and length.
                spawner->robos = RobotNames();
                spawner->maxSpawnNumber = 5;
                spawner->roboSpawnAt = RoboSpawnAt();
            }};
}

}  // namespace zentara::Templates
