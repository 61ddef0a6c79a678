// The fixture of the game tests: a fresh engine, the shipped settings, a real preferences store
// in a temporary directory, the persistent managers of the first scene (save stores, event
// logger, ads) and a small game scene, loaded as scene 2 or 3: a portal template with its
// Spawner, seven robot kinds that note when they come into the game, and portal points; and a
// terrace with six enemy kinds that note what the terrace spawner tells them, landing spots,
// four routes and the far portal.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "ads/GoogleAd.h"
#include "ads/VideoAds.h"
#include "analytics/AnalyticsSaveManager.h"
#include "analytics/CustomAnalytics.h"
#include "gameplay/CareerRoboSpawn.h"
#include "gameplay/GameController.h"
#include "gameplay/GameOver.h"
#include "gameplay/ObjectsPooler.h"
#include "enemies/RoboHealth.h"
#include "gameplay/PlayerBullet.h"
#include "gameplay/PlayerHealth.h"
#include "gameplay/Shooter.h"
#include "gameplay/Spawner.h"
#include "gameplay/TerraceEnemy.h"
#include "gameplay/TerraceSpawner.h"
#include "enemies/TerraceRoboHealth.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"
#include "persistence/SaveManager.h"
#include "platform/app/Engine.h"
#include "persistence/XRSaveManager.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/Settings.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"
#include "support/EngineFixture.h"
#include "services/DisplayMessage.h"
#include "services/FadeManager.h"
#include "xr/CamDrag.h"
#include "xr/FixedTouchField.h"
#include "xr/GyroControl.h"

namespace zentara::test {

/// What the game scene of a test holds, for the test to read.
struct GameScene {
    // None of these pointers owns its object. They are good while the loaded game scene lives;
    // after Engine::Shutdown or a change of scene they must not be followed until LoadGame has
    // filled them again.
    GameController* controller = nullptr;
    GameOver* gameOver = nullptr;
    PlayerHealth* health = nullptr;
    CareerRoboSpawn* career = nullptr;
    TerraceSpawner* terrace = nullptr;
    ObjectsPooler* pool = nullptr;
    FadeManager* fader = nullptr;
    DisplayMessage* toast = nullptr;
    Shooter* shooter = nullptr;
    Quorin::XR::GyroControl* gyro = nullptr;
    CamDrag* drag = nullptr;
    platform::GameObject* tutorial = nullptr;
    // Stand for the objects of one mode: careerOnly is the single entry of the controller's
    // nonMultiObjs and multiOnly that of its multiObjs.
    platform::GameObject* careerOnly = nullptr;
    platform::GameObject* multiOnly = nullptr;
    platform::GameObject* hud = nullptr;       // shown during play
    platform::GameObject* resultBg = nullptr;  // shown at game over
    // The parent carries the player object and is the one whose yaw tells the arena side (0) from
    // the terrace side (180).
    platform::Transform* playerParent = nullptr;
    platform::Transform* player = nullptr;
};

/// One robot coming into the game: which kind, where, and when (game time).
struct Arrival {
    int kind;
    platform::Vector3 position;
    platform::Quaternion rotation;
    double time;
};

// The log is a static because the notes are written by components that know nothing of the
// fixture. It is therefore shared by all tests of the process, and AddArena empties it on each
// load.
inline std::vector<Arrival>& Arrivals() {
    static std::vector<Arrival> log;
    return log;
}

/// On each test robot: notes its arrival. Its kind is the digit its template name ends with.
struct ArrivalNote : platform::Component {
    int kind = 0;
    // Runs when a pooled copy is switched on, so a copy used again adds a new entry. Position and
    // rotation are read at that moment: a spawner that moved the robot after activating it would
    // leave the old place in the log.
    void OnEnable() override {
        Arrivals().push_back({kind, transform().position(), transform().rotation(), platform::Time::time});
    }
};

/// Portal points at x = 0, 100, 200, … ; the portal's five start points lie 10 apart along its x.
struct ArenaOptions {
    // Tests change these values through the fixture's arena member before LoadGame, since AddArena
    // reads them while the scene is built.
    std::vector<int> roboSpawnAt{1, 3, 5, 7, 9, 11, 13};
    int portalPoints = 1;
    // The robot pools are registered as not growing, so this is the most robots of one kind that
    // can be in the game together. Portals and bullets have their own switch for growing.
    int robotsPerKind = 30;
    int portals = 4;
    bool portalsGrow = true;
    int bullets = 20;
    bool bulletsGrow = true;
    // Half a turn about y reverses the local x axis. For a portal that takes over this rotation at
    // x = 100, the start points 0 to 4 lie at world x = 100, 90, 80, 70 and 60.
    platform::Quaternion portalRotation = platform::Quaternion::Euler(0, 180, 0);
};

// Used both for the pool template and for the list a portal picks from; the two must agree, or the
// portal would ask the pool for an unknown name.
inline std::string RoboName(int kind) { return "Robo" + std::to_string(kind); }

// Needs scene.pool and scene.career, so BuildGameScene has to run first. It adds only templates
// and portal points; the copies are made by the pool from these builders.
inline void AddArena(GameScene& scene, ArenaOptions options = {}) {
    using namespace platform;
    Arrivals().clear();
    std::vector<std::string> names;
    for (int k = 0; k < 7; ++k) names.push_back(RoboName(k));
    // Options and names are captured by value because the pool keeps the builder and calls it
    // after this function has returned, when its locals are gone.
    ObjectTemplate portal{"Portal", [options, names](GameObject& root) {
        auto* spawner = root.AddComponent<Spawner>();
        spawner->anim = root.AddComponent<Animator>();
        spawner->transitionAudio = GameObject::Create("Transition", &root.transform())->AddComponent<AudioSource>();
        spawner->transitionAudio->clip = AudioClip::Tone("portal-transition", 300, 0.5f);
        // Both sources are kept from playing by themselves, so a sound heard from a portal is one
        // its code started.
        spawner->transitionAudio->playOnAwake = false;
        spawner->portalAudio = GameObject::Create("Hum", &root.transform())->AddComponent<AudioSource>();
        spawner->portalAudio->clip = AudioClip::Tone("portal-hum", 80, 1.0f);
        spawner->portalAudio->loop = true;
        spawner->portalAudio->playOnAwake = false;
        // The points are children of the portal at local x = 0, 10, 20, 30 and 40, so they move
        // and turn with it.
        for (int i = 0; i < 5; ++i) {
            GameObject* point = GameObject::Create("Start" + std::to_string(i), &root.transform());
            point->transform().SetLocalPosition({10.0f * static_cast<float>(i), 0, 0});
            spawner->startPts.push_back(&point->transform());
        }
        spawner->robos = names;
        spawner->roboSpawnAt = options.roboSpawnAt;
    }};
    scene.pool->pooledObjectTemplates.push_back({portal, options.portals, options.portalsGrow});
    ObjectTemplate bullet{"ShooterBulletArena", [](GameObject& root) {
        root.SetLayer("Ignore Raycast");
        auto* collider = root.AddComponent<SphereCollider>();
        collider->radius = 0.2f;
        // A trigger reports what it overlaps without pushing it, so a bullet does not shove a
        // robot aside.
        collider->isTrigger = true;
        root.AddComponent<PlayerBullet>()->speed = 200;
    }};
    scene.pool->pooledObjectTemplates.push_back({bullet, options.bullets, options.bulletsGrow});
    for (const char* effect : {"HitParticles", "SmallExplosionEffect"}) {
        // Without looping an effect comes to an end by itself instead of emitting on and on.
        ObjectTemplate fx{effect, [](GameObject& root) { root.AddComponent<ParticleSystem>()->loop = false; }};
        scene.pool->pooledObjectTemplates.push_back({fx, 5, true});
    }
    // The number k ties the parts together: it is in the template name, in the arrival note and in
    // the health component's roboNumber. Tests rely on all three meaning the same kind.
    for (int k = 0; k < 7; ++k) {
        ObjectTemplate robot{RoboName(k), [k](GameObject& root) {
            root.tag = "Vortan";
            root.SetLayer("Vortan");
            root.AddComponent<ArrivalNote>()->kind = k;
            root.AddComponent<SphereCollider>()->radius = 1;
            auto* health = root.AddComponent<RoboHealth>();
            health->roboNumber = k;
            // Low on purpose next to the 1,000,000 damage dealt by Kill, so one such hit always
            // suffices.
            health->maxHealth = 10;
        }};
        scene.pool->pooledObjectTemplates.push_back({robot, options.robotsPerKind, false});
    }
    for (int i = 0; i < options.portalPoints; ++i) {
        // The points stand in the scene, not in a template, and enter portalPoints in order of i,
        // so an index there gives the position: point 2 is at (200, 20, 150).
        GameObject* point = GameObject::Create("PortalPoint" + std::to_string(i));
        point->transform().SetPosition({100.0f * static_cast<float>(i), 20, 150});
        point->transform().SetRotation(options.portalRotation);
        scene.career->portalPoints.push_back(&point->transform());
    }
}

/// The robots of the pool now in the game, by kind.
inline std::vector<platform::GameObject*> ActiveRobots(const GameScene& scene, int kind = -1) {
    std::vector<platform::GameObject*> out;
    for (auto& copy : scene.pool->pooledObjectList) {
        // The pool also holds portals, bullets, effects and terrace enemies. They carry no
        // ArrivalNote and are passed over. A negative kind takes robots of all seven kinds.
        auto* note = copy->GetComponent<ArrivalNote>();
        if (note && copy->activeSelf() && (kind < 0 || note->kind == kind)) out.push_back(copy.get());
    }
    return out;
}

// Finds portals by their Spawner and leaves out the copies lying inactive in the pool. The
// pointers still belong to the pool.
inline std::vector<Spawner*> OpenPortals(const GameScene& scene) {
    std::vector<Spawner*> out;
    for (auto& copy : scene.pool->pooledObjectList)
        if (copy->activeSelf())
            if (auto* s = copy->GetComponent<Spawner>()) out.push_back(s);
    return out;
}

// Kept apart from the arena's log, as both number their kinds from 0. AddTerrace empties it on
// each load.
inline std::vector<Arrival>& TerraceArrivals() {
    static std::vector<Arrival> log;
    return log;
}

/// On each test terrace enemy: takes what the terrace spawner tells it and notes its arrival.
struct TerraceNote : platform::Component, TerraceLanding, TerraceRoute {
    // The template builder sets this to the enemy's index in the spawner's robos list. What the
    // spawner tells the enemy arrives through the two further base types, so a test can read it
    // from this component.
    int kind = 0;
    void OnEnable() override {
        TerraceArrivals().push_back({kind, transform().position(), transform().rotation(), platform::Time::time});
    }
};

/// Mech spots at x = 0, 10, 20, … (z = -100), turret spots likewise at z = -50; routes of two
/// waypoints each, route r at x = 1000 r.
struct TerraceOptions {
    // A single row, copied as it is into the spawner's roboCounts. A test that needs other numbers
    // replaces the table before LoadGame.
    std::vector<RoboCounts> table{{{5, 1, 1, 3, 20, 1}}};
    int mechSpots = 5;
    int turretSpots = 5;
    // The size of each enemy pool. These pools do not grow either, so it limits how many of a kind
    // are active together.
    int perKind = 60;
};

inline std::string TerraceName(int kind) { return "Terrace" + std::to_string(kind); }

// Needs scene.pool and scene.terrace from BuildGameScene. Everything goes straight into the
// spawner's public lists, which must be filled before its Start runs with the next frame.
inline void AddTerrace(GameScene& scene, const TerraceOptions& options) {
    using namespace platform;
    TerraceArrivals().clear();
    TerraceSpawner& t = *scene.terrace;
    for (int k = 0; k < kTerraceKinds; ++k) {
        // Pushed in order of k, so the position in robos equals the kind in the note and the
        // roboIndex in the health component.
        t.robos.push_back(TerraceName(k));
        ObjectTemplate enemy{TerraceName(k), [k](GameObject& root) {
            root.tag = "TerraceBot";
            root.SetLayer("Vortan");
            root.AddComponent<TerraceNote>()->kind = k;
            root.AddComponent<SphereCollider>()->radius = 1;
            auto* health = root.AddComponent<TerraceRoboHealth>();
            health->roboIndex = k;
        }};
        scene.pool->pooledObjectTemplates.push_back({enemy, options.perKind, false});
    }
    t.roboCounts = options.table;
    // Gives each kind its own slot, starting at zero, so that indexing by kind stays within the
    // list.
    t.maxSpawnRobos.assign(kTerraceKinds, 0);
    for (int i = 0; i < options.mechSpots; ++i) {
        GameObject* spot = GameObject::Create("MechSpot" + std::to_string(i));
        spot->transform().SetPosition({10.0f * static_cast<float>(i), -24, -100});
        t.mechStartPoints.push_back(&spot->transform());
    }
    for (int i = 0; i < options.turretSpots; ++i) {
        GameObject* spot = GameObject::Create("TurretSpot" + std::to_string(i));
        spot->transform().SetPosition({10.0f * static_cast<float>(i), -24, -50});
        t.turretStartPoints.push_back(&spot->transform());
    }
    // Point i of route r is at (1000 r, 10 i, -300), so route 2 has (2000, 0, -300) and (2000, 10,
    // -300). The wide spacing in x lets a test tell the route from a position alone.
    for (int r = 0; r < 4; ++r) {
        Waypoints route;
        for (int i = 0; i < 2; ++i) {
            GameObject* point = GameObject::Create("Route" + std::to_string(r) + "Point" + std::to_string(i));
            point->transform().SetPosition({1000.0f * static_cast<float>(r), 10.0f * static_cast<float>(i), -300});
            route.wayPoints.push_back(&point->transform());
        }
        // The route is copied into the list. The copy holds pointers to the same transforms, which
        // live on in the scene.
        t.waypointsStruct.push_back(route);
    }
    GameObject* portal = GameObject::Create("FarPortal");
    t.portalAnim = portal->AddComponent<Animator>();
    t.portalAudio = portal->AddComponent<AudioSource>();
    t.portalAudio->playOnAwake = false;
    // The order matters to code that picks by index: the opening sound is 0 and the hum is 1.
    t.portalClips = {AudioClip::Tone("far-portal-open", 200, 1.0f), AudioClip::Tone("far-portal-hum", 90, 1.0f)};
}

/// The terrace enemies of the pool now in the game, by kind.
inline std::vector<platform::GameObject*> ActiveTerraceBots(const GameScene& scene, int kind = -1) {
    std::vector<platform::GameObject*> out;
    for (auto& copy : scene.pool->pooledObjectList) {
        auto* note = copy->GetComponent<TerraceNote>();
        if (note && copy->activeSelf() && (kind < 0 || note->kind == kind)) out.push_back(copy.get());
    }
    return out;
}

/// Takes a robot out of the game without a kill: the tally and the portals do not hear of it.
inline void Remove(const GameScene& scene, platform::GameObject& robot) {
    // The count of robots in play has to go down with the robot, or the career spawner would go on
    // counting one that is gone. The robot must carry an ArrivalNote, because the pointer is used
    // unchecked.
    scene.career->roboInGameCount[static_cast<std::size_t>(robot.GetComponent<ArrivalNote>()->kind)] -= 1;
    robot.SetActive(false);
}

/// A hit that destroys the robot: its health reports the kill and takes it out of the game.
inline void Kill(const GameScene&, platform::GameObject& robot) { robot.GetComponent<RoboHealth>()->OnHit(1e6f); }

class GameTest : public EngineTest {
protected:
    // Settings are reset before the shipped ones are loaded, so nothing set by an earlier test
    // remains. The store is opened here because the managers made later need it. A failure to open
    // is added as a non-fatal one, since fatal assertions cannot be used in a constructor.
    GameTest() {
        platform::Settings::Reset();
        platform::Settings::LoadShipped();
        if (auto error = platform::PlayerPrefs::Open(dataDir.path())) ADD_FAILURE() << *error;
        CustomAnalytics::eventLogged = [this](const std::string& name) { events.push_back(name); };
        platform::SceneManager::ClearRegistry();
        platform::SceneManager::Register(1, "1_MainMenu", [] { platform::GameObject::Create("MainMenuMarker"); });
    }
    ~GameTest() override {
        // The callback holds a pointer to this fixture, so it is removed before anything else can
        // log an event. The engine then goes down while the store is still open, so a component
        // that saves as it is destroyed still finds it.
        CustomAnalytics::eventLogged = nullptr;
        platform::Engine::Shutdown();
        platform::SceneManager::ClearRegistry();
        platform::PlayerPrefs::Close();
        platform::Settings::Reset();
    }

    /// The persistent managers, as the first scene carries them.
    void MakeManagers() {
        Make("SaveManager")->AddComponent<SaveManager>();
        Make("XRSaveManager")->AddComponent<Quorin::XR::SaveManager>();
        Make("AnalyticsStore")->AddComponent<Quorin::Analytics::SaveManager>();
        Make("Analytics")->AddComponent<CustomAnalytics>();
        // The ad manager and its two services share one object, and the manager is given both
        // before any frame runs.
        platform::GameObject* ads = Make("Ads");
        auto* manager = ads->AddComponent<AdManager>();
        manager->videoAdsScript = ads->AddComponent<VideoAds>();
        manager->googleAdScript = ads->AddComponent<GoogleAd>();
    }

    // A reference into the live manager, so it needs Prepare or MakeManagers first. A change made
    // through it stays in memory until UpdateState, and Load overwrites it with the stored values.
    static SaveState& Progress() { return SaveManager::instance->state; }
    static Quorin::XR::SaveState& View() { return Quorin::XR::SaveManager::Instance->state; }

    /// Sets the progress and view before the game scene loads (managers made first if needed).
    void Prepare(int level, int mode, bool vr = false, bool ar = false, bool showTutorial = false) {
        // Lets a test call Prepare more than once without a second set of managers, and makes a
        // new set when none is there.
        if (!SaveManager::instance) MakeManagers();
        Progress().playerLevel = level;
        Progress().gameModeSelected = mode;
        Progress().showTutorial = showTutorial;
        SaveManager::instance->UpdateState();
        View().vrModeOn = vr;
        View().arModeOn = ar;
        Quorin::XR::SaveManager::Instance->Save();
    }

    /// Builds the game scene as scene `buildIndex` with the arena of `arena`; `extra` changes
    /// what a test needs before the hooks run. Starts run with the next frame.
    GameScene& LoadGame(int buildIndex = 2, std::function<void(GameScene&)> extra = {}) {
        // The builder is kept in the registry and may run again after this call, so extra is
        // captured by value. Order counts inside: BuildGameScene creates the pool and spawners
        // that AddArena and AddTerrace fill, and extra comes last to find the scene complete.
        platform::SceneManager::Register(buildIndex, "Game", [this, extra] {
            BuildGameScene();
            AddArena(scene, arena);
            AddTerrace(scene, terraceOptions);
            if (extra) extra(scene);
        });
        platform::SceneManager::LoadSceneImmediately(buildIndex);
        return scene;
    }

    // Compares whole names with exact spelling, so "Career_Win" is found but "Career Win" would
    // count 0. Tests with several cases clear events between them.
    int Logged(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }
    static int ActiveScene() { return platform::SceneManager::GetActiveScene().buildIndex; }

    // Exists before the constructor body opens the store in it and is destroyed after the
    // destructor body has closed that store.
    zentara::testing::TempDir dataDir;
    std::vector<std::string> events;  // as the logger sends them: spaces already underscores
    GameScene scene;
    ArenaOptions arena;
    TerraceOptions terraceOptions;

private:
    static platform::Text* TextOn(platform::GameObject& parent, const std::string& name) {
        return platform::GameObject::Create(name, &parent.transform())->AddComponent<platform::Text>();
    }
    static platform::Image* ImageOn(platform::GameObject& parent, const std::string& name) {
        return platform::GameObject::Create(name, &parent.transform())->AddComponent<platform::Image>();
    }

    void BuildGameScene();
};

inline void GameTest::BuildGameScene() {
    using namespace platform;
    // Clears the pointers of an earlier load first, so none of them can survive into the new
    // scene.
    scene = GameScene{};
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();

    // The chain is PlayerParent, Player, Head, GunEnd. The game turns the parent to choose a side,
    // while gyro and drag control both sit on the head, which also carries the gun, so shots
    // follow the view.
    GameObject* rig = GameObject::Create("PlayerParent");
    scene.playerParent = &rig->transform();
    GameObject* player = GameObject::Create("Player", &rig->transform());
    player->tag = "Player";
    scene.player = &player->transform();
    GameObject* head = GameObject::Create("Head", &player->transform());
    scene.gyro = head->AddComponent<Quorin::XR::GyroControl>();
    scene.shooter = player->AddComponent<Shooter>();
    scene.shooter->autoShoot = false;  // the weapon tests switch it on; elsewhere robots live on
    scene.shooter->cam = &head->transform();
    GameObject* gun = GameObject::Create("GunEnd", &head->transform());
    gun->transform().SetLocalPosition({0.3f, -0.3f, 0.5f});
    scene.shooter->gunEnd = &gun->transform();
    scene.shooter->laserSound = gun->AddComponent<AudioSource>();
    scene.shooter->laserSound->playOnAwake = false;
    scene.shooter->laserSound->clip = AudioClip::Sweep("laser", 1200, 300, 0.15f);
    scene.shooter->muzzleFlash = gun->AddComponent<ParticleSystem>();
    scene.shooter->muzzleFlash->playOnAwake = false;
    scene.shooter->muzzleFlash->loop = false;
    scene.drag = head->AddComponent<CamDrag>();
    GameObject* field = GameObject::Create("TouchField", &canvas->transform());
    field->AddComponent<Image>();
    scene.drag->touchField = field->AddComponent<FixedTouchField>();

    GameObject* spawners = GameObject::Create("Spawners");
    scene.career = spawners->AddComponent<CareerRoboSpawn>();
    // Both spawners start switched off and the controller enables the one it chooses. If they were
    // on from the start, the tests could not tell its choice from the default.
    scene.career->SetEnabled(false);
    scene.career->objectivesTexts = TextOn(*canvas, "Objectives");
    scene.terrace = spawners->AddComponent<TerraceSpawner>();
    scene.terrace->SetEnabled(false);
    scene.terrace->objectivesTexts = TextOn(*canvas, "TerraceObjectives");
    scene.terrace->player = scene.player;

    scene.pool = GameObject::Create("Pool")->AddComponent<ObjectsPooler>();

    GameObject* game = GameObject::Create("GameController");
    scene.controller = game->AddComponent<GameController>();
    scene.gameOver = game->AddComponent<GameOver>();
    GameController& c = *scene.controller;
    c.gyroControl = scene.gyro;
    c.camDrag = scene.drag;
    c.playerParent = scene.playerParent;
    c.player = scene.player;
    c.careerRoboSpawn = scene.career;
    c.terraceSpawner = scene.terrace;
    c.scoreText = TextOn(*canvas, "Score");
    c.timeText = TextOn(*canvas, "Time");
    // A text that no countdown produces, so a test can see whether the controller ever wrote here.
    c.timeText->text = "TIME";
    scene.tutorial = GameObject::Create("Tutorial", &canvas->transform());
    c.tutorial = scene.tutorial;
    scene.careerOnly = GameObject::Create("CareerOnly");
    scene.multiOnly = GameObject::Create("MultiOnly");
    c.nonMultiObjs = {scene.careerOnly};
    c.multiObjs = {scene.multiOnly};

    GameOver& o = *scene.gameOver;
    scene.hud = GameObject::Create("Hud", &canvas->transform());
    scene.resultBg = GameObject::Create("ResultBg", &canvas->transform());
    // GameOver shows the first list and hides the second when a game ends. One object in each is
    // enough to observe both.
    o.gameOverGos = {scene.resultBg};
    o.nonGameOverGos = {scene.hud};
    GameObject* careerPanel = GameObject::Create("CareerPanel", &canvas->transform());
    GameObject* multiPanel = GameObject::Create("MultiPanel", &canvas->transform());
    o.careerGo = careerPanel;
    o.multiGo = multiPanel;
    // Index 0 is the colour of a loss and index 1 that of a win; swapping them would reverse the
    // result screen.
    o.statusColors = {Color::red(), Color::green()};
    o.statusBg = ImageOn(*careerPanel, "StatusBg");
    o.statusText = TextOn(*careerPanel, "Status");
    o.levelText = TextOn(*careerPanel, "Level");
    o.scoreText = TextOn(*careerPanel, "Score");
    o.tokensText = TextOn(*careerPanel, "Tokens");
    // The order fixes the flag indices used by the tests: 0 is "de", 1 is "fr" and 2 is "in". The
    // name is the one thing by which a test recognises a sprite.
    for (const char* code : {"de", "fr", "in"}) {
        o.flagSprites.push_back(std::make_shared<Sprite>());
        o.flagSprites.back()->name = code;
    }
    o.playerName = TextOn(*multiPanel, "PlayerName");
    o.playerFlag = ImageOn(*multiPanel, "PlayerFlag");
    o.playerScore = TextOn(*multiPanel, "PlayerScore");
    o.oppName = TextOn(*multiPanel, "OppName");
    o.oppFlag = ImageOn(*multiPanel, "OppFlag");
    o.oppScore = TextOn(*multiPanel, "OppScore");

    scene.health = player->AddComponent<PlayerHealth>();
    scene.health->healthBar = ImageOn(*canvas, "HealthBar");

    scene.fader = GameObject::Create("Fader")->AddComponent<FadeManager>();
    // Created after the other direct children of the canvas except Info, which follows it.
    scene.fader->fadeImage = ImageOn(*canvas, "FadeImage");
    scene.fader->startCol = Color::black();
    scene.fader->endCol = Color::clear();

    GameObject* info = GameObject::Create("Info", &canvas->transform());
    scene.toast = info->AddComponent<DisplayMessage>();
    scene.toast->infoGo = GameObject::Create("InfoPanel", &info->transform());
    scene.toast->infoTxt = TextOn(*scene.toast->infoGo, "InfoText");
}

}  // namespace zentara::test
