// The terrace's flyers: the saucer (a magenta disc with a glowing ring), the drone (a lime
// quad-rotor) and the snake (a green head trailing jointed body parts).
#include <string>

#include "content/Looks.h"
#include "content/TemplateKit.h"
#include "content/TerraceKinds.h"
#include "content/Templates.h"
#include "enemies/RoboAttack.h"
#include "enemies/Snake.h"
#include "enemies/TerraceRoboHealth.h"
#include "enemies/TerraceUFO.h"
#include "enemies/WaypointFollow.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace zentara::Templates {
namespace {

using P = PrimitiveType;
constexpr Vector3 kAlongZ{90, 0, 0};  // turns a primitive's +y axis to the model's +z (its front)
constexpr int kSnakeParts = 12;       // the head and eleven body parts

void MakeTerraceFlyer(GameObject& root, int index, const Terrace::Foe& foe, float radius) {
    root.tag = "TerraceBot";
    root.SetLayer("Vortan");
    root.AddComponent<SphereCollider>()->radius = radius;
    auto* health = root.AddComponent<TerraceRoboHealth>();
    health->roboIndex = index;
    health->maxHealth = foe.maxHealth;
    health->scorePoints = foe.scorePoints;
}

// Steering fast enough for the speed that a drone or snake closes on each waypoint instead of
// circling it (a turn rate of speed / 50 or more per second always comes within reach).
template <class Flyer>
void TuneFlight(Flyer& flyer, float minSpeed, float maxSpeed, float randomise) {
    flyer.minSpeed = minSpeed;
    flyer.maxSpeed = maxSpeed;
    flyer.minTurnSpeed = maxSpeed / 30;
    flyer.maxTurnSpeed = maxSpeed / 20;
    flyer.randomiseDist = randomise;
}

GameObject* BuildSaucerModel(GameObject& root) {
    GameObject* model = GameObject::Create("Model", &root.transform());
    static const auto hull = SharedMesh("SaucerHull", {{P::Sphere, {}, {}, {15, 3, 15}, true}, {P::Sphere, {0, 1.6f, 0}, {}, {6, 4, 6}, true}});
    AddModel(*model, "Hull", hull, Looks::Lit(Color::Hex(0x4A148C), Color::Hex(0xD500F9) * 0.3f, 0.8f));
    static const auto ring = SharedMesh("SaucerRing", {{P::Torus, {}, {}, {16, 3, 16}, true}, {P::Sphere, {0, -1.8f, 0}, {}, {3, 1.5f, 3}, true}});
    AddModel(*model, "Ring", ring, Looks::Glow(Color::Hex(0xEA80FC)));
    return model;
}

void BuildDroneModel(GameObject& root) {
    static const auto frame = SharedMesh("DroneFrame", {{P::Sphere, {}, {}, {3.2f, 2, 4.2f}, true},
                                                        {P::Cube, {}, {0, 45, 0}, {9, 0.4f, 0.6f}},
                                                        {P::Cube, {}, {0, -45, 0}, {9, 0.4f, 0.6f}}});
    AddModel(root, "Frame", frame, Looks::Lit(Color::Hex(0x33691E), Color::Hex(0xC6FF00) * 0.3f, 0.6f));
    static const auto rotors = SharedMesh("DroneRotors", {{P::Torus, {3.2f, 0.4f, 3.2f}, {}, {3, 1, 3}, true},
                                                          {P::Torus, {-3.2f, 0.4f, 3.2f}, {}, {3, 1, 3}, true},
                                                          {P::Torus, {3.2f, 0.4f, -3.2f}, {}, {3, 1, 3}, true},
                                                          {P::Torus, {-3.2f, 0.4f, -3.2f}, {}, {3, 1, 3}, true},
                                                          {P::Sphere, {0, 0, 2.1f}, {}, {1.2f, 1.2f, 1.2f}, true}});
    AddModel(root, "Rotors", rotors, Looks::Glow(Color::Hex(0xEEFF41)));
}

// Part i of the snake: the head first, then spheres that thin toward the tail, each ringed by a
// glowing joint. Every part is a collider tagged "Snake" that stops bullets.
GameObject* BuildSnakePart(GameObject& root, int i) {
    GameObject* part = GameObject::Create(i == 0 ? "Head" : "Part" + std::to_string(i), &root.transform());
    part->tag = "Snake";
    part->SetLayer("Vortan");
    part->transform().SetLocalPosition({0, 0, -3.0f * static_cast<float>(i)});
    const float size = i == 0 ? 6.0f : 5.5f - 2.5f * static_cast<float>(i) / (kSnakeParts - 1);
    part->AddComponent<SphereCollider>()->radius = size * 0.5f + 0.8f;
    if (i == 0) {
        static const auto head = SharedMesh("SnakeHead", {{P::Sphere, {}, {}, {6, 5, 7}, true},
                                                          {P::Cone, {0, 0, 4}, kAlongZ, {3.5f, 3, 2.5f}},
                                                          {P::Cone, {1.8f, 2.2f, -1.5f}, {-60, 0, 0}, {0.8f, 2.5f, 0.8f}},
                                                          {P::Cone, {-1.8f, 2.2f, -1.5f}, {-60, 0, 0}, {0.8f, 2.5f, 0.8f}}});
        AddModel(*part, "Skull", head, Looks::Lit(Color::Hex(0x1B5E20), Color::Hex(0x00E676) * 0.4f, 0.7f));
        static const auto eyes = SharedMesh("SnakeEyes", {{P::Sphere, {1.5f, 1, 2.8f}, {}, {1, 1, 1}, true}, {P::Sphere, {-1.5f, 1, 2.8f}, {}, {1, 1, 1}, true}});
        AddModel(*part, "Eyes", eyes, Looks::Glow(Color::Hex(0xFFEA00)));
        return part;
    }
    const std::string name = "SnakePart" + std::to_string(i);
    AddModel(*part, "Segment", SharedMesh(name, {{P::Sphere, {}, {}, {size, size, size}, true}}),
             Looks::Lit(Color::Hex(0x2E7D32), Color::Hex(0x00E676) * 0.25f, 0.6f));
    AddModel(*part, "Joint", SharedMesh(name + "Joint", {{P::Torus, {}, kAlongZ, {size * 1.15f, size * 0.5f, size * 1.15f}, true}}),
             Looks::Glow(Color::Hex(0x69F0AE) * 0.7f));
    return part;
}

}  // namespace

ObjectTemplate SaucerTemplate() {
    return {"Saucer", [](GameObject& root) {
                MakeTerraceFlyer(root, kSaucer, Terrace::kSaucerStats, 8);
                auto* saucer = root.AddComponent<TerraceUFO>();
                saucer->model = BuildSaucerModel(root);
                // Near enough for the player's bullets anywhere in the box.
                saucer->minX = -120;
                saucer->maxX = 120;
                saucer->minY = 10;
                saucer->maxY = 70;
                saucer->audioSource = AddSource(root, Clips::Teleport(), 0.6f);
                saucer->audioClips = {Clips::Teleport(), Clips::Zap()};
                // The arcs play on the saucer's own source, which holds the zap by then.
                AddArcAttack(root, {0, -2, 0}, Color::Hex(0xEA80FC), Terrace::kSaucerStats.damage, saucer->audioSource.get());
            }};
}

ObjectTemplate DroneTemplate() {
    return {"TerraceDrone", [](GameObject& root) {
                MakeTerraceFlyer(root, kDrone, Terrace::kDroneStats, 9);
                BuildDroneModel(root);
                AddArcAttack(root, {0, 0, 2.6f}, Color::Hex(0xEEFF41), Terrace::kDroneStats.damage);
                TuneFlight(*root.AddComponent<WaypointFollow>(), 40, 55, 30);
            }};
}

ObjectTemplate SnakeTemplate() {
    return {"Snake", [](GameObject& root) {
                auto* snake = root.AddComponent<Snake>();
                for (int i = 0; i < kSnakeParts; ++i) snake->bodyParts.push_back(BuildSnakePart(root, i));
                snake->maxHealth = Terrace::kSnakeStats.maxHealth;
                snake->scorePoints = Terrace::kSnakeStats.scorePoints;
                snake->firstPoint = 0;
                snake->loopPoint = 1;  // the entry from the portal is flown once, then the loop
                TuneFlight(*snake, 35, 50, 25);
                // The parts settle about sqrt(minDist) apart: a long body that trails through
                // the point the head has just left.
                snake->minDist = 30;
                snake->dragonSound = AddSource(root, Clips::Roar(), 0.9f);
                RoboAttack* attack = AddArcAttack(root, {}, Color::Hex(0x69F0AE), Terrace::kSnakeStats.damage);
                // The arc leaves from the jaws, which fly with the head.
                attack->shootEnd->transform().SetParent(&snake->bodyParts.front()->transform(), false);
                attack->shootEnd->transform().SetLocalPosition({0, 0, 5});
            }};
}

}  // namespace zentara::Templates
