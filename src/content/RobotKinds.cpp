/*
 * Describes the arena's robots as plain data, with one builder function per kind filling in looks,
 * muzzle, collider, flight and fighting values. RobotKinds runs the builders once and keeps the
 * results in a vector whose positions are the kind numbers. RobotNames derives its list from that
 * vector, while RoboSpawnAt holds a separate list that has to stay in the same order and of the
 * same length. Fields a builder leaves out keep the defaults of RobotKind and RobotFlight, so
 * changing a default changes several robots at once.
 */
#include "content/RobotKinds.h"

using namespace platform;

namespace zentara {
namespace {

using P = PrimitiveType;
constexpr Vector3 kNoseForward{90, 0, 0};  // turns a primitive's +y axis to the robot's +z nose

RobotKind Drone() {
    RobotKind k;
    k.name = "RoboDrone";
    k.body = {{P::Sphere, {}, {}, {6, 6, 6}},
              {P::Torus, {}, {}, {10, 5, 10}},
              {P::Sphere, {0, 0.6f, 2.7f}, {}, {1.8f, 1.8f, 1.8f}}};
    // Lies 0.9 ahead of the small front sphere's centre at z 2.7, which is half that sphere's
    // scale, and at the same height of 0.6. Move the two together.
    k.muzzle = {0, 0.6f, 3.6f};
    k.colliderRadius = 4.5f;
    k.color = Color::Hex(0x3A7BD5);
    k.glow = Color::Hex(0x00B8D4) * 0.5f;
    k.arcColor = Color::Hex(0x80D8FF);
    // Designated initialisers must follow the order of the fields in RobotFlight. The fields not
    // named keep their defaults, here a waitTime of 1.5 and a hideTime of 2.
    k.flight = {.flyspeed = 14, .turnSpeed = 1.2f, .attackDist = 110, .farDist = 145};
    k.maxHealth = 50;
    k.scorePoints = 1;
    k.damageAmount = 33;
    return k;
}

RobotKind Hornet() {
    RobotKind k;
    k.name = "RoboHornet";
    // The two flat cubes mirror each other: x changes sign, and so does the roll of 12 degrees.
    // Changing one side alone makes the model lopsided.
    k.body = {{P::Capsule, {}, kNoseForward, {2.4f, 2.2f, 2.4f}},
              {P::Cone, {0, 0, 3}, kNoseForward, {2.2f, 4, 2.2f}},
              {P::Cube, {3.4f, 0.4f, -0.5f}, {0, 0, 12}, {5, 0.3f, 2.4f}},
              {P::Cube, {-3.4f, 0.4f, -0.5f}, {0, 0, -12}, {5, 0.3f, 2.4f}}};
    k.muzzle = {0, 0, 5};
    k.colliderRadius = 3.8f;
    k.color = Color::Hex(0xFFC400);
    k.glow = Color::Hex(0xFF6F00) * 0.5f;
    k.arcColor = Color::Hex(0xFFFF8D);
    // The quickest and most agile kind, with the shortest attackDist, balanced by the lowest
    // maxHealth of 30.
    k.flight = {.flyspeed = 24, .turnSpeed = 2.2f, .attackDist = 95, .farDist = 135};
    k.maxHealth = 30;
    k.scorePoints = 2;
    k.damageAmount = 28;
    return k;
}

RobotKind Phantom() {
    RobotKind k;
    k.name = "RoboPhantom";
    k.body = {{P::Capsule, {}, kNoseForward, {3, 3.2f, 3}},
              {P::Cube, {0, 2.2f, -1.5f}, {-20, 0, 0}, {0.4f, 3, 2.5f}},
              {P::Cube, {2.2f, 0, -1.5f}, {0, 0, -70}, {0.4f, 3, 2.5f}},
              {P::Cube, {-2.2f, 0, -1.5f}, {0, 0, 70}, {0.4f, 3, 2.5f}},
              {P::Sphere, {0, 0.4f, 2.6f}, {}, {1.6f, 1.2f, 1.6f}}};
    k.muzzle = {0, 0, 4};
    k.colliderRadius = 4;
    k.color = Color::Hex(0x8E24AA);
    k.glow = Color::Hex(0xE040FB) * 0.45f;
    k.arcColor = Color::Hex(0xEA80FC);
    // Sets no distances, so attackDist 100 and farDist 150 come from the defaults, as do the wait
    // and hide times that go with canHide.
    k.flight = {.flyspeed = 16, .turnSpeed = 1.4f, .canHide = true};
    k.maxHealth = 70;
    k.scorePoints = 3;
    k.damageAmount = 45;
    return k;
}

RobotKind Titan() {
    RobotKind k;
    k.name = "RoboTitan";
    k.body = {{P::Sphere, {}, {}, {14, 12, 14}},
              {P::Torus, {}, {}, {24, 10, 24}},
              {P::Cylinder, {7.5f, -1, 3}, kNoseForward, {2.2f, 4, 2.2f}},
              {P::Cylinder, {-7.5f, -1, 3}, kNoseForward, {2.2f, 4, 2.2f}},
              {P::Sphere, {0, -5, 0}, {}, {6, 4, 6}}};
    // Kept apart from the body because this part turns by itself. Its positions are relative to
    // headOffset, not to the robot's centre.
    k.head = {{P::Cube, {}, {}, {5, 3, 5}}, {P::Cylinder, {0, 0, 4}, kNoseForward, {1.2f, 3, 1.2f}}};
    k.headOffset = {0, 7.5f, 0};
    // Given in the robot's space, so it repeats the headOffset height of 7.5. Raising the head
    // means raising this value too.
    k.muzzle = {0, 7.5f, 7};
    k.colliderRadius = 10;
    k.color = Color::Hex(0xD32F2F);
    k.glow = Color::Hex(0xFF1744) * 0.4f;
    k.arcColor = Color::Hex(0xFF8A80);
    k.flight = {.flyspeed = 8, .turnSpeed = 0.6f, .attackDist = 125, .farDist = 165, .waitAtFarEnd = true};
    k.maxHealth = 400;
    k.scorePoints = 5;
    k.damageAmount = 60;
    return k;
}

RobotKind Sentinel() {
    RobotKind k;
    k.name = "RoboSentinel";
    // The cone is turned 180 degrees about x, so its tip points down below the torus.
    k.body = {{P::Cube, {}, {}, {6, 4, 6}},
              {P::Torus, {0, -2, 0}, {}, {11, 6, 11}},
              {P::Cone, {0, -3.5f, 0}, {180, 0, 0}, {3, 3, 3}}};
    k.head = {{P::Sphere, {}, {}, {4, 4, 4}}, {P::Cylinder, {0, 0, 3}, kNoseForward, {1, 2, 1}}};
    k.headOffset = {0, 3.5f, 0};
    k.muzzle = {0, 3.5f, 5};
    k.colliderRadius = 5;
    k.color = Color::Hex(0x43A047);
    k.glow = Color::Hex(0x76FF03) * 0.4f;
    k.arcColor = Color::Hex(0xCCFF90);
    k.flight = {.flyspeed = 12, .turnSpeed = 1, .attackDist = 115, .waitAtFarEnd = true};
    k.maxHealth = 120;
    k.scorePoints = 3;
    k.damageAmount = 50;
    return k;
}

RobotKind Wraith() {
    RobotKind k;
    k.name = "RoboWraith";
    // The same turn that points a cone forward lays the torus's axis along z, so the ring stands
    // upright and faces the nose.
    k.body = {{P::Torus, {}, kNoseForward, {9, 9, 9}},
              {P::Cone, {0, 0, 1}, kNoseForward, {2.5f, 4, 2.5f}},
              {P::Sphere, {}, {}, {2.5f, 2.5f, 2.5f}}};
    k.muzzle = {0, 0, 3.5f};
    k.colliderRadius = 4.5f;
    k.color = Color::Hex(0x00BFA5);
    k.glow = Color::Hex(0x64FFDA) * 0.5f;
    k.arcColor = Color::Hex(0xA7FFEB);
    // Waits longer than the default (2 instead of 1.5) and hides for less time (1.5 instead of 2).
    k.flight = {.flyspeed = 20, .turnSpeed = 2.0f, .waitTime = 2, .hideTime = 1.5f, .canHide = true};
    k.maxHealth = 60;
    k.scorePoints = 4;
    k.damageAmount = 48;
    return k;
}

RobotKind Juggernaut() {
    RobotKind k;
    k.name = "RoboJuggernaut";
    k.body = {{P::Cube, {}, {}, {8, 6, 10}},
              {P::Cube, {0, 0.5f, 5.5f}, {-15, 0, 0}, {6, 4, 1.2f}},
              {P::Cube, {5.5f, -1, -1}, {}, {3, 3, 7}},
              {P::Cube, {-5.5f, -1, -1}, {}, {3, 3, 7}},
              {P::Cylinder, {0, 4, -2}, {}, {2, 1, 2}}};
    // One unit ahead of the tilted front plate's centre, at the same height. There is no head, so
    // every part belongs to the merged body.
    k.muzzle = {0, 0.5f, 6.5f};
    k.colliderRadius = 6.5f;
    k.color = Color::Hex(0xFF6D00);
    k.glow = Color::Hex(0xFFAB40) * 0.35f;
    k.arcColor = Color::Hex(0xFFD180);
    k.flight = {.flyspeed = 10, .turnSpeed = 0.8f, .waitAtFarEnd = true};
    k.maxHealth = 200;
    k.scorePoints = 5;
    k.damageAmount = 60;
    return k;
}

}  // namespace

// Built on the first call and never changed, so the reference stays valid for callers to keep.
// Inserting a kind in the middle renumbers those after it, including the boss at index 3; new
// kinds belong at the end, with a matching entry in RoboSpawnAt.
const std::vector<RobotKind>& RobotKinds() {
    static const std::vector<RobotKind> kinds{Drone(), Hornet(), Phantom(), Titan(), Sentinel(), Wraith(), Juggernaut()};
    return kinds;
}

std::vector<std::string> RobotNames() {
    std::vector<std::string> names;
    for (const RobotKind& kind : RobotKinds()) names.push_back(kind.name);
    return names;
}

// Entry i belongs to kind i: index 3 holds 6 for the Titan and index 6 holds 14 for the
// Juggernaut. At level 5 only kinds 0 to 2 have joined.
const std::vector<int>& RoboSpawnAt() {
    // Arena levels are the even ones: a new kind joins every second arena level, the boss at 6.
    static const std::vector<int> levels{1, 2, 4, 6, 8, 10, 14};
    return levels;
}

}  // namespace zentara
