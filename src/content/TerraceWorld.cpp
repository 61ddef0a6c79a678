/*
 * Builds the plain that terrace games are fought on and fills in the spawner that uses it.
 * BuildTerrace lays out scenery, landing pads, flight routes and the far portal under one root
 * object, and hands the spawner references to the pads, route points and portal parts. Scenery and
 * pads go through Prop, which gives each model a named parent to hold its position and a child to
 * carry the mesh. TerracePoolTemplates stands apart and pairs the enemy and shot templates with
 * the limits in Terrace.
 */
#include "content/TerraceWorld.h"

#include <string>
#include <vector>

#include "content/Clips.h"
#include "content/Looks.h"
#include "content/TemplateKit.h"
#include "content/TerraceKinds.h"
#include "content/Templates.h"
#include "enemies/effects/Pulsate.h"
#include "enemies/effects/Rotator.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Animator.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace zentara::Scenes {
namespace {

using P = PrimitiveType;
// The plain, the pads and the scenery take their height from this, so changing it moves them
// together. The flight routes and kFarPortal hold absolute heights and would stay where they are.
constexpr float kGround = -24;

// Ground columns of the landing pads, in front of the player (-z), within the bullets' reach.
const Vector3 kMechSpots[] = {{-75, kGround, -118}, {-32, kGround, -138}, {8, kGround, -125},
                              {48, kGround, -142},  {88, kGround, -115},  {-4, kGround, -165}};
const Vector3 kTurretSpots[] = {{-112, kGround, -58}, {112, kGround, -62}, {-95, kGround, -102},
                                {100, kGround, -98},  {-48, kGround, -112}, {55, kGround, -110}};

// Drones dive at waypoint 0 (close in front of the player, where they zap), pull out far over
// the plain and swing round for the next dive; snakes fly in to waypoint 0 once, then dive at
// waypoint 1 (where they stop and arc) and loop out again. Diving at the player, they come
// straight at the gun. Each pair of routes is a mirror image.
const std::vector<Vector3> kDroneRoute{{45, 32, -90}, {150, 140, -420}, {-60, 180, -470}};
const std::vector<Vector3> kSnakeRoute{{110, 150, -380}, {20, 40, -115}, {-120, 160, -480}, {140, 220, -520}};

// Flips x and keeps y, z and the order of the points, so a waypoint number means the same on both
// sides: {45, 32, -90} becomes {-45, 32, -90}.
std::vector<Vector3> Mirrored(const std::vector<Vector3>& route) {
    std::vector<Vector3> mirrored;
    for (Vector3 p : route) mirrored.push_back({-p.x, p.y, p.z});
    return mirrored;
}

// Makes a named object under the parent, with the mesh on a child called "Model". The position is
// local to the given parent and goes to the named object, reached as the renderer's parent. The
// result is the child's renderer, so a caller who wants the placed object must go up one level, as
// Spots does.
MeshRenderer* Prop(const std::string& name, Transform* parent, std::shared_ptr<const Mesh> mesh,
                   std::shared_ptr<Material> material, Vector3 position) {
    MeshRenderer* renderer = Templates::AddModel(*GameObject::Create(name, parent), "Model", std::move(mesh), std::move(material));
    renderer->transform().parent()->SetLocalPosition(position);
    return renderer;
}

// A dusk-coloured plain under a grid of glowing lines, ridges on the horizon, rock spires and
// pylons along the sides: warm where the arena is cold.
void BuildScenery(Transform& root) {
    auto ground = Looks::Lit(Color::Hex(0x2A1030), Color::Hex(0x3D0A2E) * 0.3f, 0);
    ground->SetMainTexture(Texture2D::Checker(64, 64, 4, Color::white(), Color{0.72f, 0.55f, 0.7f, 1}));
    // Repeats the checker 40 by 30 times; at a scale of 1 a single copy would be stretched over
    // the whole plain.
    ground->SetTextureScale("_MainTex", {40, 30});
    Prop("Plain", &root, Templates::SharedMesh("TerracePlain", {{P::Plane, {}, {}, {70, 1, 50}}}), ground, {0, kGround, -230});
    Prop("GridLines", &root, Templates::SharedMesh("TerraceGrid", [] {
             std::vector<MeshPart> lines;
             // Thirteen lines running away from the player, 50 apart, from x = -300 to 300.
             for (int i = -6; i <= 6; ++i) lines.push_back({P::Cube, {50.0f * i, 0, 0}, {}, {0.6f, 0.1f, 480}});
             // Ten cross lines, 40 apart. Local z runs from 200 down to -160, and the prop's own z
             // of -240 puts them at -40 to -400.
             for (int i = 0; i <= 9; ++i) lines.push_back({P::Cube, {0, 0, -40.0f * i + 200}, {}, {600, 0.1f, 0.6f}});
             return lines;
         }()),
         Looks::Glow(Color::Hex(0xFF4081) * 0.35f), {0, kGround + 0.1f, -240});
    Prop("Ridges", &root, Templates::SharedMesh("TerraceRidges", [] {
             std::vector<MeshPart> peaks;
             for (int i = 0; i < 9; ++i) {
                 // The factor (i * 7) % 4 runs 0, 3, 2, 1 and repeats, so neighbouring peaks
                 // differ in height: 140, 410, 320, 230, then 140 again.
                 const float x = -800.0f + 200.0f * i, h = 140.0f + 90.0f * static_cast<float>((i * 7) % 4);
                 // Odd peaks stand 120 farther back, which breaks up the row. The centre rises
                 // with the height, so a taller peak does not also sink deeper into the ground.
                 peaks.push_back({P::Cone, {x, h * 0.5f, static_cast<float>(-(i % 2) * 120)}, {}, {260, h, 200}});
             }
             return peaks;
         }()),
         Looks::Lit(Color::Hex(0x1A0B2E), Color::Hex(0xFF6E40) * 0.25f, 0.9f), {0, kGround, -900});
    Prop("Spires", &root, Templates::SharedMesh("TerraceSpires", {{P::Cone, {-190, 20, -60}, {}, {22, 90, 22}},
                                                                 {P::Cone, {-220, 12, -180}, {}, {30, 70, 30}},
                                                                 {P::Cone, {205, 25, -80}, {}, {26, 100, 26}},
                                                                 {P::Cone, {230, 10, -210}, {}, {34, 66, 34}},
                                                                 {P::Cube, {-160, 4, -330}, {0, 30, 0}, {40, 56, 40}},
                                                                 {P::Cube, {170, 6, -320}, {0, -20, 0}, {36, 60, 36}}}),
         Looks::Lit(Color::Hex(0x311B2F), Color::Hex(0xFFAB40) * 0.2f, 0.6f), {0, kGround, 0});
    for (int i = 0; i < 4; ++i) {
        // The first two beacons stand on the left and the other two on the right; even ones are
        // near and odd ones far, so i = 1 lands at (-150, -240).
        const float x = i < 2 ? -150.0f : 150.0f, z = i % 2 ? -240.0f : -40.0f;
        MeshRenderer* beacon = Prop("Beacon" + std::to_string(i), &root,
                                    Templates::SharedMesh("TerraceBeacon", {{P::Cylinder, {0, 20, 0}, {}, {4, 20, 4}}}),
                                    Looks::Lit(Color::Hex(0x212121), Color::Hex(0xFFD740) * 0.3f), {x, kGround, z});
        // Hung on the beacon's model, so the height of 44 counts from there and the lamp moves
        // with its beacon.
        MeshRenderer* lamp = Prop("Lamp", &beacon->transform(), Templates::SharedMesh("TerraceLamp", {{P::Sphere, {}, {}, {7, 7, 7}, true}}),
                                  Looks::Glow(Color::Hex(0xFFAB00)), {0, 44, 0});
        auto* pulse = lamp->gameObject().AddComponent<Pulsate>();
        pulse->targetGo = &lamp->gameObject();
        // Differs from lamp to lamp, 0.01 to 0.016, so that the four do not share one rhythm.
        pulse->approachSpeed = 0.01f + 0.002f * static_cast<float>(i);
        pulse->growthBound = 1.4f;
        pulse->shrinkBound = 0.7f;
    }
}

// Draws a glowing ring at each point and returns the ring objects' transforms in the same order. N
// comes from the array itself, so adding a point to a spot list adds a pad without any count to
// update.
template <std::size_t N>
std::vector<Ref<Transform>> Spots(Transform& root, const char* name, const Vector3 (&at)[N], Color glow) {
    std::vector<Ref<Transform>> spots;
    for (std::size_t i = 0; i < N; ++i) {
        // The lift of 0.2 sets the ring's centre above the grid lines, which lie 0.1 over the
        // plain.
        MeshRenderer* pad = Prop(std::string(name) + std::to_string(i), &root,
                                 Templates::SharedMesh(std::string(name) + "Pad", {{P::Torus, {}, {}, {22, 2, 22}}}),
                                 Looks::Glow(glow), at[i] + Vector3{0, 0.2f, 0});
        // Takes the named object that holds the position, not the model child that Prop returns.
        spots.emplace_back(pad->transform().parent());
    }
    return spots;
}

// Turns the points into empty objects whose transforms can be followed. Their order is kept,
// because the routes give waypoints 0 and 1 special roles.
Waypoints Route(Transform& root, const std::string& name, const std::vector<Vector3>& points) {
    Waypoints route;
    for (std::size_t i = 0; i < points.size(); ++i) {
        GameObject* point = GameObject::Create(name + "Point" + std::to_string(i), &root);
        point->transform().SetPosition(points[i]);
        route.wayPoints.emplace_back(&point->transform());
    }
    return route;
}

// The drones' and snakes' gate: the arena's portal made large, facing the player from far away,
// with its ring turning slowly once it stands open.
void BuildFarPortal(TerraceSpawner& spawner, Transform& root) {
    GameObject* portal = GameObject::Create("FarPortal", &root);
    portal->transform().SetPosition(kFarPortal);
    // The direction from the portal to the origin is the negated position, here (-220, -260, 640).
    portal->transform().SetRotation(Quaternion::LookRotation(-kFarPortal));
    portal->transform().SetLocalScale({8, 8, 8});
    Templates::AddPortalGate(*portal);
    // AddPortalGate has to run first: the "Gate" child is looked up by name and used without a
    // null check.
    auto* spin = portal->transform().Find("Gate")->gameObject().AddComponent<Rotator>();
    spin->RotationXYZ = {0, 0, 1};
    spin->Speed = 0.3f;
    auto* animator = portal->AddComponent<Animator>();
    animator->controller = Templates::PortalAnimation();
    spawner.portalAnim = animator;
    spawner.portalAudio = Templates::AddSource(*portal, Clips::FarPortalOpen(), 0.6f);
    spawner.portalClips = {Clips::FarPortalOpen(), Clips::PortalHum()};
}

}  // namespace

std::vector<PoolTemplate> TerracePoolTemplates() {
    using namespace Templates;
    // Indexed by enemy kind, so each template below must be paired with its own kind's constant.
    // Missiles and shells are not in this table and have limits of their own.
    const int* most = Terrace::kMostAtOnce;
    return {{MineBotTemplate(), most[kMineBot], true},  {MechBotTemplate(), most[kMechBot], true},
            {TurretTemplate(), most[kTurret], true},    {SaucerTemplate(), most[kSaucer], true},
            {DroneTemplate(), most[kDrone], true},      {SnakeTemplate(), most[kSnake], true},
            {MissileTemplate(), Terrace::kMostMissiles, true}, {ShellTemplate(), Terrace::kMostShells, true}};
}

TerraceParts BuildTerrace(Text& objectives) {
    GameObject* root = GameObject::Create("Terrace");
    BuildScenery(root->transform());
    // Created without a parent, so hiding the scenery root does not switch the spawner's object
    // off with it.
    auto* spawner = GameObject::Create("TerraceSpawner")->AddComponent<TerraceSpawner>();
    spawner->SetEnabled(false);  // the controller switches it on for terrace games
    spawner->objectivesTexts = &objectives;
    spawner->robos = Terrace::RoboNames();
    spawner->roboCounts = Terrace::LevelTable();
    // One counter per terrace kind, starting at zero.
    spawner->maxSpawnRobos.assign(kTerraceKinds, 0);
    spawner->minSpawnTime = 2.5f, spawner->maxSpawnTime = 4.5f;
    spawner->mechMinSpawnTime = 5, spawner->mechMaxSpawnTime = 9;
    spawner->turretMinSpawnTime = 4, spawner->turretMaxSpawnTime = 8;
    spawner->ufoMinSpawnTime = 6, spawner->ufoMaxSpawnTime = 10;
    spawner->portalOpenTime = 4;
    // The box drones and snakes start in, around the far portal.
    spawner->minX = kFarPortal.x - 60, spawner->maxX = kFarPortal.x + 60;
    // With the portal at y = 260 this gives 220 to 300.
    spawner->minY = kFarPortal.y - 40, spawner->maxY = kFarPortal.y + 40;
    spawner->minZ = kFarPortal.z + 10, spawner->maxZ = kFarPortal.z - 10;
    spawner->mechStartPoints = Spots(root->transform(), "MechPad", kMechSpots, Color::Hex(0xFF6D00) * 0.6f);
    spawner->turretStartPoints =
        Spots(root->transform(), "TurretPad", kTurretSpots, Color::Hex(0x18FFFF) * 0.6f);
    // The drones' pair fills entries 0 and 1 and the snakes' pair entries 2 and 3. Route stores
    // nothing in an entry to tell the kinds apart, so keep this order.
    spawner->waypointsStruct = {Route(root->transform(), "DroneRouteA", kDroneRoute),
                                Route(root->transform(), "DroneRouteB", Mirrored(kDroneRoute)),
                                Route(root->transform(), "SnakeRouteA", kSnakeRoute),
                                Route(root->transform(), "SnakeRouteB", Mirrored(kSnakeRoute))};
    BuildFarPortal(*spawner, root->transform());
    return {spawner, root};
}

}  // namespace zentara::Scenes
