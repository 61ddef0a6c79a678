/*
 * Defines the templates for the player's bullet, its impact sparks and a robot's explosion. Each
 * template pairs a name with a function that fills in an empty root object, and nothing is built
 * until that function runs. The two effects combine one-shot particle bursts with a sound that
 * starts on activation, so switching the object on is enough to play them.
 */
#include "content/Clips.h"
#include "content/Looks.h"
#include "content/MeshKit.h"
#include "content/Templates.h"
#include "gameplay/PlayerBullet.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

using namespace platform;

namespace zentara::Templates {
namespace {

void AddSound(GameObject& root, Clips::Clip clip, float volume) {
    auto* sound = root.AddComponent<AudioSource>();
    sound->clip = std::move(clip);
    sound->volume = volume;  // plays on activation
}

// Emits everything at time 0: the steady rate is zero and the particle limit equals the count, so
// the whole burst just fits. The system is returned so that a caller can adjust it, as
// HitParticles does with the angle.
ParticleSystem* AddBurst(GameObject& on, int count, Color color, float lifetime, float speed, float size) {
    auto* burst = on.AddComponent<ParticleSystem>();
    burst->loop = false;
    burst->duration = lifetime;
    burst->emissionRate = 0;
    burst->bursts = {{0, count}};
    burst->startLifetime = lifetime;
    burst->startSpeed = speed;
    burst->startSize = size;
    burst->startColor = color;
    burst->shapeAngle = 180;
    burst->maxParticles = count;
    return burst;
}

}  // namespace

ObjectTemplate ShooterBulletArena() {
    return {"ShooterBulletArena", [](GameObject& root) {
                // Off the aiming ray's layers, so the weapon never aims at its own bullets.
                root.SetLayer("Ignore Raycast");
                auto* trigger = root.AddComponent<SphereCollider>();
                trigger->isTrigger = true;
                trigger->radius = 0.6f;
                root.AddComponent<PlayerBullet>()->speed = kBulletSpeed;
                GameObject* bolt = GameObject::Create("Bolt", &root.transform());
                auto* renderer = bolt->AddComponent<MeshRenderer>();
                // Being static, the mesh is combined for the first bullet only and shared by the
                // later ones.
                static auto mesh = CombineParts("Bolt", {{PrimitiveType::Capsule, {}, {90, 0, 0}, {0.35f, 1.6f, 0.35f}}});
                renderer->mesh = mesh;
                renderer->SetMaterial(Looks::Glow(Color::Hex(0xFFEA00)));
            }};
}

ObjectTemplate HitParticles() {
    return {"HitParticles", [](GameObject& root) {
                AddBurst(root, 14, Color::Hex(0xFFD740), 0.25f, 25, 0.8f)->shapeAngle = 70;
                AddSound(root, Clips::Spark(), 0.5f);
            }};
}

ObjectTemplate SmallExplosionEffect() {
    return {"SmallExplosionEffect", [](GameObject& root) {
                AddBurst(root, 30, Color::Hex(0xFF9100), 0.7f, 2.5f, 1.2f);
                GameObject* smoke = GameObject::Create("Smoke", &root.transform());
                // Smoke has its own child and outlives the fire, 1.3 s against 0.7 s, so the
                // object must stay active that long to finish.
                AddBurst(*smoke, 12, Color{0.35f, 0.35f, 0.4f, 0.8f}, 1.3f, 0.8f, 2.2f);
                AddSound(root, Clips::Explosion(), 0.9f);
            }};
}

}  // namespace zentara::Templates
