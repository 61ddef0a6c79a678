// Scenes 2 and 3: the game. The player stands at the origin on a small platform and looks along
// +z into the arena, where portals open 110-140 units away, or is turned around to the terrace
// that lies behind (-z).
#include <cstdio>

#include "content/Clips.h"
#include "content/GameHud.h"
#include "content/Looks.h"
#include "content/MeshKit.h"
#include "content/RobotKinds.h"
#include "content/SceneServices.h"
#include "content/Scenes.h"
#include "content/Templates.h"
#include "content/TerraceWorld.h"
#include "content/ViewRig.h"
#include "gameplay/CareerRoboSpawn.h"
#include "gameplay/GameController.h"
#include "gameplay/GameOver.h"
#include "gameplay/ObjectsPooler.h"
#include "gameplay/PlayerHealth.h"
#include "gameplay/Shooter.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"
#include "xr/CamDrag.h"
#include "xr/FixedTouchField.h"
#include "xr/GyroControl.h"
#include "xr/WalkingFilter.h"

using namespace platform;

namespace zentara::Scenes {
namespace {

using P = PrimitiveType;

// Merges the parts into one mesh, so a prop of several shapes needs one object, one renderer and
// one material. The position is relative to the parent; with a null parent the prop stands at the
// top level of the scene.
MeshRenderer* Prop(const std::string& name, Transform* parent, std::vector<MeshPart> parts,
                   std::shared_ptr<Material> material, Vector3 position) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition(position);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->mesh = CombineParts(name, parts);
    renderer->SetMaterial(std::move(material));
    return renderer;
}

// The scenery, hidden when the camera picture is the background.
std::vector<GameObject*> BuildWorld() {
    // The light is left out of the returned list, so it goes on lighting robots and gun when the
    // scenery is hidden.
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->transform().SetLocalEulerAngles({50, -30, 0});
    sun->color = Color::Hex(0xB3E5FC);
    // A static setting, not tied to an object of this scene.
    Light::ambientLight = Color{0.18f, 0.2f, 0.3f, 1};

    auto floorLook = Looks::Lit(Color::Hex(0x1A1F3A), Color::Hex(0x0D47A1) * 0.25f, 0);
    floorLook->SetMainTexture(Texture2D::Checker(64, 64, 4, Color::white(), Color{0.5f, 0.55f, 0.7f, 1}));
    // Repeats the small checker texture 30 times in each direction, so the large floor keeps a
    // fine pattern.
    floorLook->SetTextureScale("_MainTex", {30, 30});
    std::vector<GameObject*> scenery;
    scenery.push_back(&Prop("Floor", nullptr, {{P::Plane, {}, {}, {80, 1, 80}}}, floorLook, {0, -40, 60})->gameObject());
    scenery.push_back(&Prop("Platform", nullptr, {{P::Cylinder, {}, {}, {12, 1, 12}}, {P::Torus, {0, 1, 0}, {}, {13, 4, 13}}},
         Looks::Lit(Color::Hex(0x263238), Color::Hex(0x18FFFF) * 0.3f), {0, -4, 0})->gameObject());
    // Pylons around the arena give the eye something to turn against.
    for (int i = 0; i < 6; ++i) {
        // Gives x = -250, -150, -50, 50, 150 and 250: an even row centred on the player's line of
        // sight, at z = 280 and so well behind the farthest portals at 140.
        const float x = -250.0f + 100.0f * i;
        scenery.push_back(&Prop("Pylon" + std::to_string(i), nullptr, {{P::Cylinder, {}, {}, {6, 60, 6}}, {P::Sphere, {0, 62, 0}, {}, {10, 10, 10}}},
             Looks::Lit(Color::Hex(0x1B1B2F), Color::Hex(0xD500F9) * 0.6f), {x, -40, 280})->gameObject());
    }
    return scenery;
}

// Carries what BuildPlayer made to the later steps: the controller takes the transforms and the
// two view controls, the result screen takes the gun. The scene owns the objects; these are plain
// pointers.
struct PlayerRig {
    Transform* parent;
    Transform* player;
    CamDrag* camDrag;
    Quorin::XR::GyroControl* gyroControl;
    GameObject* gun;
};

// The gun hangs under the camera, to the right, below and in front of it, so it keeps its place on
// the screen however the view turns.
GameObject* BuildGun(GameObject& camera, Shooter& shooter) {
    MeshRenderer* gun = Prop("Gun", &camera.transform(),
                             {{P::Cube, {}, {}, {0.045f, 0.055f, 0.3f}},
                              {P::Cylinder, {0, 0.005f, 0.19f}, {90, 0, 0}, {0.025f, 0.06f, 0.025f}},
                              {P::Cube, {0, -0.045f, -0.06f}, {15, 0, 0}, {0.03f, 0.08f, 0.04f}}},
                             Looks::Lit(Color::Hex(0x37474F), Color::Hex(0x18FFFF) * 0.12f, 0.6f), {0.15f, -0.14f, 0.62f});
    GameObject* end = GameObject::Create("GunEnd", &gun->transform());
    // At the barrel's height of 0.005 and farther forward than its centre at z = 0.19, so the
    // flash appears at the front of the gun. The shooter gets the same point as gunEnd.
    end->transform().SetLocalPosition({0, 0.005f, 0.26f});
    shooter.gunEnd = &end->transform();

    auto* flash = end->AddComponent<ParticleSystem>();
    // Without this the gun would flash once as the scene opens.
    flash->playOnAwake = false;
    flash->loop = false;
    flash->duration = 0.05f;
    // With no steady emission, the burst is the only source: 6 particles at time 0 for each play,
    // gone after 0.06 seconds.
    flash->emissionRate = 0;
    flash->bursts = {{0, 6}};
    flash->startLifetime = 0.06f;
    flash->startSpeed = 3;
    flash->startSize = 0.25f;
    flash->startColor = Color::Hex(0xFFEA00);
    shooter.muzzleFlash = flash;

    auto* laser = gun->gameObject().AddComponent<AudioSource>();
    laser->clip = Clips::Laser();
    // Keeps the shot silent until the shooter plays it.
    laser->playOnAwake = false;
    laser->volume = 0.5f;
    shooter.laserSound = laser;
    return &gun->gameObject();
}

// Builds the chain PlayerParent, Player, view head, gun. The HUD must already exist, because the
// health bar, the touch field and the canvas are taken from it. The scenery list must be complete
// as well, since it is handed over to the view rig here.
PlayerRig BuildPlayer(GameHud& hud, std::vector<GameObject*> scenery) {
    GameObject* parent = GameObject::Create("PlayerParent");
    GameObject* player = GameObject::Create("Player", &parent->transform());
    player->tag = "Player";
    // Reaches down to where missiles and shells aim (5 below the player), so that they strike.
    auto* body = player->AddComponent<CapsuleCollider>();
    // Centre -3 and height 12 make the capsule span y from -9 to 3, which takes in both the eye at
    // 0 and the aim point at -5.
    body->center = {0, -3, 0};
    body->radius = 3;
    body->height = 12;
    player->AddComponent<PlayerHealth>()->healthBar = hud.healthBar;
    player->AddComponent<WalkingFilter>()->debugAccelerationOn = false;  // the real accelerometer

    // The rig gets the scenery so that it can hide it behind the camera picture, and the HUD's
    // canvas, which is looked up through the touch field.
    ViewRig view = BuildViewRig({&player->transform(), std::move(scenery), {RectTransform::Of(hud.touchField->gameObject()).canvas()},
                                 hud.touchField, false});
    GameObject* camera = view.head;

    auto* shooter = player->AddComponent<Shooter>();
    shooter->cam = &camera->transform();
    shooter->firerate = 0.35f;
    GameObject* gun = BuildGun(*camera, *shooter);
    return {&parent->transform(), &player->transform(), view.camDrag, view.gyroControl, gun};
}

CareerRoboSpawn* BuildCareerSpawner(Text& objectives) {
    GameObject* go = GameObject::Create("CareerRoboSpawn");
    auto* spawner = go->AddComponent<CareerRoboSpawn>();
    // Has to be switched off here, while the scene is still being built; otherwise it could begin
    // spawning in a terrace or multiplayer game.
    spawner->SetEnabled(false);  // the controller switches it on for arena games
    spawner->objectivesTexts = &objectives;
    spawner->maxRobos = 7;
    // Six places spread to both sides and at heights from 5 to 55, all ahead of the player at z =
    // 110 to 140.
    const Vector3 points[] = {{-70, 20, 110}, {0, 35, 130}, {70, 20, 110}, {-40, 55, 140}, {40, 55, 140}, {0, 5, 120}};
    int i = 0;
    for (Vector3 p : points) {
        GameObject* point = GameObject::Create("PortalPoint" + std::to_string(i++), &go->transform());
        // Set in world space, so the points stay where the table says even if the spawner's own
        // object is moved before this loop.
        point->transform().SetPosition(p);
        spawner->portalPoints.push_back(&point->transform());
    }
    return spawner;
}

// Sizes cover the busiest arena moments (several waves' bullets and explosions at once); every
// entry may still grow, so a request never comes back empty.
void BuildPool() {
    auto* pool = GameObject::Create("ObjectsPooler")->AddComponent<ObjectsPooler>();
    // Each entry reads as template, number made in advance, and whether more may be made when
    // these are all in use.
    pool->pooledObjectTemplates = {
        {Templates::ShooterBulletArena(), 12, true},
        {Templates::HitParticles(), 8, true},
        {Templates::SmallExplosionEffect(), 12, true},
        {Templates::Portal(), 3, true},
    };
    for (PoolTemplate& entry : TerracePoolTemplates()) pool->pooledObjectTemplates.push_back(std::move(entry));
    const auto& kinds = RobotKinds();
    // The kind's position in RobotKinds is passed to its template along with the kind itself. The
    // first kind gets 8 copies and each other kind 2, so a list of five kinds would start with 8 +
    // 4 * 2 = 16 robots.
    for (std::size_t k = 0; k < kinds.size(); ++k)
        pool->pooledObjectTemplates.push_back({Templates::Robot(kinds[k], static_cast<int>(k)), k == 0 ? 8 : 2, true});
}

void BuildController(const PlayerRig& rig, CareerRoboSpawn& spawner, TerraceSpawner& terrace, GameHud& hud,
                     GameOver& gameOver) {
    // Must sit on the same object as GameOver: GameSession finds the result screen by asking the
    // controller for its GameOver component.
    auto* controller = gameOver.gameObject().AddComponent<GameController>();
    controller->gyroControl = rig.gyroControl;
    controller->camDrag = rig.camDrag;
    controller->tutorial = hud.tutorial;
    controller->playerParent = rig.parent;
    controller->player = rig.player;
    // The controller receives both spawners, whatever the mode, and chooses between arena and
    // terrace itself.
    controller->careerRoboSpawn = &spawner;
    controller->terraceSpawner = &terrace;
    controller->scoreText = hud.scoreText;
    controller->timeText = hud.timeText;
    for (GameObject* go : hud.nonMultiObjs) controller->nonMultiObjs.push_back(go);
    for (GameObject* go : hud.multiObjs) controller->multiObjs.push_back(go);
}

}  // namespace

// Assembles the scene in order of need: each step uses pointers made by the ones before it. Moving
// a call up can leave a later component with a widget, player or spawner that does not exist yet.
void BuildGame() {
    BuildPersistentManagers();
    std::vector<GameObject*> scenery = BuildWorld();
    // GameOver first: the controller's object carries both, and the HUD fills the panels in.
    auto* gameOver = GameObject::Create("GameController")->AddComponent<GameOver>();
    GameHud hud = BuildGameHud(*gameOver);
    // The terrace writes its progress into the same label as the career spawner below, so one
    // tally serves both kinds of game.
    TerraceParts terrace = BuildTerrace(*hud.objectivesText);
    // Has to happen before BuildPlayer, which takes the list away; added later, the terrace would
    // stay visible in front of the camera picture.
    scenery.push_back(terrace.scenery);
    PlayerRig rig = BuildPlayer(hud, std::move(scenery));
    gameOver->nonGameOverGos.push_back(rig.gun);  // the result screen shows no gun in front of it
    // The terrace is built before the player, because the view rig needs its scenery, so its
    // spawner learns of the player only now.
    terrace.spawner->player = rig.player;
    CareerRoboSpawn* spawner = BuildCareerSpawner(*hud.objectivesText);
    BuildPool();
    BuildSceneServices();
    // Comes last because it ties together the rig, both spawners and the HUD, all of which must be
    // finished.
    BuildController(rig, *spawner, *terrace.spawner, hud, *gameOver);
}

}  // namespace zentara::Scenes
