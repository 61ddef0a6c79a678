// The terrace's ground enemies and what they fire: the mine bot (a spiked dome on short legs,
// red), the mech bot (a walker with shoulder cannons, orange), the turret (a dome on a base that
// rises and runs out its barrel, cyan), missiles, shells and the mech's glowing ground crack.
#include "content/Looks.h"
#include "content/TemplateKit.h"
#include "content/TerraceKinds.h"
#include "content/Templates.h"
#include "enemies/MechBot.h"
#include "enemies/MineBot.h"
#include "enemies/Missile.h"
#include "enemies/TerraceRoboHealth.h"
#include "enemies/Turret.h"
#include "enemies/effects/AutoDestroy.h"
#include "enemies/effects/CrackRotate.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace zentara::Templates {
namespace {

using P = PrimitiveType;
constexpr Vector3 kAlongZ{90, 0, 0};  // turns a primitive's +y axis to the model's +z (its front)

// Builds one animated property of one child. The path is made of child names below the object that
// carries the animator, so "Body/Head/Barrel" holds only while the body builders further down use
// exactly those names. Scales and Euler angles travel in the same two vectors as positions.
Tween Move(std::string path, Vector3 from, Vector3 to, TweenProperty property = TweenProperty::LocalPosition) {
    Tween t;
    t.path = std::move(path);
    t.property = property;
    t.from = from;
    t.to = to;
    return t;
}

// Where a ground enemy stands before the spawner tells it its spot (on the first use of a copy
// the spot comes only after its activation): deep under the terrace, beyond any aim's reach.
constexpr Vector3 kParked{0, -5000, 0};

// Takes the base type that the mine bot, mech bot and turret share, so one helper sets the
// starting spot of all three. The height goes into yStart, not into the transform.
void Park(DroppingBot& bot) {
    bot.x = kParked.x;
    bot.yStart = kParked.y;
    bot.z = kParked.z;
}

// Tagged and layered so that bullets score, hurt and stop on it; its health reports kind `index`.
TerraceRoboHealth* MakeTerraceBot(GameObject& root, int index, const Terrace::Foe& foe) {
    root.tag = "TerraceBot";
    root.SetLayer("Vortan");
    auto* health = root.AddComponent<TerraceRoboHealth>();
    // The same kind index picks the entry in kMostAtOnce, so it has to follow the order of the
    // pool names.
    health->roboIndex = index;
    health->maxHealth = foe.maxHealth;
    health->scorePoints = foe.scorePoints;
    // Returned so that a template can add what is special to its kind, as the mech bot does with
    // isMech.
    return health;
}

// Asleep the legs are drawn in and the shell sits low; awake the legs twitch as it walks.
std::shared_ptr<const AnimatorController> MineAnimation() {
    // Built on the first call and then shared by every mine bot. It is filled in as a mutable
    // object but handed out as const, because a change made for one copy would show on all of
    // them.
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "MineBot";
        // Only y shrinks. The leg cylinders are centred 1.2 above the origin of their object, so
        // at 0.35 their centres drop to 0.42 and the legs fold toward the ground instead of toward
        // their own middle.
        const Vector3 tucked{1, 0.35f, 1}, out{1, 1, 1};
        // Idle ends with the shell at 1.6, the height at which BuildMineBody places it. In Awake
        // the leg scale runs from out to out on purpose: it holds the legs at full length, so the
        // tucked scale left by Idle does not carry over while they swing 8 degrees to either side.
        c->states = {
            {"Idle", 0.3f, false, {Move("Body/Legs", out, tucked, TweenProperty::LocalScale), Move("Body/Shell", {0, 2.4f, 0}, {0, 1.6f, 0})}, ""},
            {"Awake", 0.25f, true, {Move("Body/Legs", out, out, TweenProperty::LocalScale), Move("Body/Shell", {0, 2.4f, 0}, {0, 2.9f, 0}),
                                    Move("Body/Legs", {0, -8, 0}, {0, 8, 0}, TweenProperty::LocalEulerAngles)}, ""},
        };
        // The empty first field means any state, so a mine can be woken or put back to sleep
        // whatever it is playing.
        c->transitions = {{"", "Awake", "Awake"}, {"", "Idle", "Idle"}};
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

// Closed the head sits in the base with the barrel run in; it rises and runs the barrel out,
// and every shot kicks the barrel back.
std::shared_ptr<const AnimatorController> TurretAnimation() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "Turret";
        // The run-in barrel is squashed along z rather than moved. The muzzle is a child of the
        // barrel, so it shrinks along with it: its z of 7.2 becomes 1.08, inside the dome.
        const Vector3 low{0, 2.6f, 0}, high{0, 5.2f, 0}, runIn{1, 1, 0.15f}, runOut{1, 1, 1};
        // The last field names the state that follows, so Opening and Shoot both end in Open. Open
        // holds the head up but does not touch the barrel, which keeps the full length that
        // Opening gave it. Shoot sets the barrel 1.4 back at once and lets it slide forward to its
        // rest position over 0.25.
        c->states = {
            {"Closed", 0.1f, false, {Move("Body/Head", low, low), Move("Body/Head/Barrel", runIn, runIn, TweenProperty::LocalScale)}, ""},
            {"Opening", 0.6f, false, {Move("Body/Head", low, high), Move("Body/Head/Barrel", runIn, runOut, TweenProperty::LocalScale)}, "Open"},
            {"Open", 1.0f, true, {Move("Body/Head", high, high)}, ""},
            {"Shoot", 0.25f, false, {Move("Body/Head/Barrel", {0, 0, -1.4f}, {0, 0, 0})}, "Open"},
        };
        // "Open" acts only from Closed, so sending it again does not restart the rise. "Shoot"
        // acts from any state and leads to Open, so it should come after Opening has finished:
        // from Closed it would skip the part that runs the barrel out.
        c->transitions = {{"Closed", "Open", "Opening"}, {"", "Shoot", "Shoot"}};
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

void BuildMineBody(GameObject& body) {
    // The parts are merged into one mesh kept under this name, so the name must be unique among
    // all templates. The side spikes lean 70 degrees outward, each turned about the axis that tips
    // its +y away from the centre.
    static const auto shell = SharedMesh("MineShell", {{P::Sphere, {}, {}, {6, 3.6f, 6}, true},
                                                       {P::Cone, {2.6f, 0.6f, 0}, {0, 0, -70}, {1, 1.8f, 1}},
                                                       {P::Cone, {-2.6f, 0.6f, 0}, {0, 0, 70}, {1, 1.8f, 1}},
                                                       {P::Cone, {0, 0.6f, 2.6f}, {70, 0, 0}, {1, 1.8f, 1}},
                                                       {P::Cone, {0, 0.6f, -2.6f}, {-70, 0, 0}, {1, 1.8f, 1}},
                                                       {P::Cone, {0, 2.2f, 0}, {}, {1, 1.8f, 1}}});
    // The child names "Shell" and "Legs" are the ones MineAnimation looks for; renaming either
    // here would leave its tweens without a target.
    AddModel(body, "Shell", shell, Looks::Lit(Color::Hex(0x3E1B1B), Color::Hex(0xFF1744) * 0.35f, 0.6f))
        ->transform().SetLocalPosition({0, 1.6f, 0});
    static const auto legs = SharedMesh("MineLegs", {{P::Cylinder, {2.2f, 1.2f, 2.2f}, {30, 0, -30}, {0.5f, 1.6f, 0.5f}},
                                                     {P::Cylinder, {-2.2f, 1.2f, 2.2f}, {30, 0, 30}, {0.5f, 1.6f, 0.5f}},
                                                     {P::Cylinder, {2.2f, 1.2f, -2.2f}, {-30, 0, -30}, {0.5f, 1.6f, 0.5f}},
                                                     {P::Cylinder, {-2.2f, 1.2f, -2.2f}, {-30, 0, 30}, {0.5f, 1.6f, 0.5f}}});
    AddModel(body, "Legs", legs, Looks::Lit(Color::Hex(0x263238), Color::Hex(0xFF5252) * 0.2f));
    // The eye's place is baked into its mesh and no tween names it, so it keeps its height while
    // the shell rises and sinks around it.
    static const auto eye = SharedMesh("MineEye", {{P::Sphere, {0, 2.2f, 2.7f}, {}, {1.4f, 1.4f, 1.4f}, true}});
    AddModel(body, "Eye", eye, Looks::Glow(Color::Hex(0xFF1744)));
}

// Besides drawing the walker this fills the mech's gunEnds. It appends without clearing, so it
// must run once per mech.
void BuildMechBody(GameObject& body, MechBot& mech) {
    static const auto frame = SharedMesh("MechFrame", {{P::Cube, {3, 4.5f, 0}, {}, {2.6f, 9, 3.2f}},
                                                       {P::Cube, {-3, 4.5f, 0}, {}, {2.6f, 9, 3.2f}},
                                                       {P::Cube, {3, 0.5f, 1}, {}, {3.4f, 1, 5}},
                                                       {P::Cube, {-3, 0.5f, 1}, {}, {3.4f, 1, 5}},
                                                       {P::Cube, {0, 9.5f, 0}, {}, {8, 2, 4}},
                                                       {P::Cube, {0, 13, 0}, {}, {9, 6, 6}},
                                                       {P::Cube, {0, 17, 0.5f}, {}, {3.6f, 2.6f, 3.6f}},
                                                       {P::Cube, {6.4f, 13.5f, 0}, {}, {2.6f, 3.4f, 3.4f}},
                                                       {P::Cube, {-6.4f, 13.5f, 0}, {}, {2.6f, 3.4f, 3.4f}}});
    AddModel(body, "Frame", frame, Looks::Lit(Color::Hex(0x4E342E), Color::Hex(0xFF6D00) * 0.4f, 0.6f));
    static const auto cannons = SharedMesh("MechCannons", {{P::Cylinder, {6.4f, 13.5f, 3.5f}, kAlongZ, {1.4f, 3.5f, 1.4f}},
                                                           {P::Cylinder, {-6.4f, 13.5f, 3.5f}, kAlongZ, {1.4f, 3.5f, 1.4f}}});
    AddModel(body, "Cannons", cannons, Looks::Lit(Color::Hex(0x212121), Color::Hex(0xFFAB40) * 0.5f, 0.8f));
    static const auto visor = SharedMesh("MechVisor", {{P::Cube, {0, 17.2f, 2.4f}, {}, {2.8f, 0.7f, 0.3f}}});
    AddModel(body, "Visor", visor, Looks::Glow(Color::Hex(0xFFAB00)));
    // One muzzle per shoulder, the +x side first. The cannon cylinders are centred at z 3.5 and
    // reach 3.5 either way, so they end at 7 and the muzzles at 7.5 lie just in front of them.
    for (float side : {1.0f, -1.0f}) {
        GameObject* muzzle = GameObject::Create("GunEnd", &body.transform());
        muzzle->transform().SetLocalPosition({6.4f * side, 13.5f, 7.5f});
        mech.gunEnds.push_back(muzzle);
    }
}

// Builds the chain Head, Barrel, GunEnd under the body and returns the muzzle. Because each hangs
// from the one before, the muzzle follows the rising head, the barrel's run-out and its kick
// without any code of its own.
GameObject* BuildTurretBody(GameObject& body) {
    static const auto base = SharedMesh("TurretBase", {{P::Cylinder, {0, 1.3f, 0}, {}, {9, 1.3f, 9}},
                                                       {P::Torus, {0, 2.6f, 0}, {}, {10, 4, 10}, true}});
    AddModel(body, "Base", base, Looks::Lit(Color::Hex(0x102027), Color::Hex(0x00E5FF) * 0.3f, 0.6f));
    // The head is left at the body's origin here; its resting height of 2.6 comes from the Closed
    // state.
    GameObject* head = GameObject::Create("Head", &body.transform());
    static const auto dome = SharedMesh("TurretDome", {{P::Sphere, {}, {}, {6, 4.5f, 6}, true}, {P::Cube, {0, 0.6f, 2.6f}, {}, {2.4f, 1.2f, 1}}});
    AddModel(*head, "Dome", dome, Looks::Lit(Color::Hex(0x37474F), Color::Hex(0x18FFFF) * 0.3f, 0.7f));
    GameObject* barrel = GameObject::Create("Barrel", &head->transform());
    static const auto tube = SharedMesh("TurretBarrel", {{P::Cylinder, {0, 0.6f, 4}, kAlongZ, {1.1f, 2.6f, 1.1f}},
                                                         {P::Torus, {0, 0.6f, 6.4f}, kAlongZ, {1.8f, 1.2f, 1.8f}, true}});
    AddModel(*barrel, "Tube", tube, Looks::Lit(Color::Hex(0x263238), Color::Hex(0x84FFFF) * 0.6f, 0.8f));
    GameObject* end = GameObject::Create("GunEnd", &barrel->transform());
    // The tube ends at 4 + 2.6 = 6.6, so a shot starts 0.6 in front of it. At the start of a kick
    // the muzzle is 1.4 further back, at 5.8 in the head's space.
    end->transform().SetLocalPosition({0, 0.6f, 7.2f});
    return end;
}

// A missile or shell: a trigger off the aiming ray's layers, so the weapon never aims at it.
ObjectTemplate Shot(std::string name, float speed, float radius, std::shared_ptr<const Mesh> mesh, Color color) {
    // Captures by value because the builder runs after this function has returned. The copied
    // pointer also keeps the mesh alive for as long as the template exists.
    return {name, [=](GameObject& root) {
                root.SetLayer("Ignore Raycast");
                auto* trigger = root.AddComponent<SphereCollider>();
                trigger->isTrigger = true;
                trigger->radius = radius;
                auto* flight = root.AddComponent<Missile>();
                flight->speed = speed;
                // A shot that hits nothing covers its speed times this lifetime: 45 * 8 = 360
                // units for a missile and 60 * 8 = 480 for a shell. The pool sizes are worked out
                // from the same constant.
                flight->lifeTime = Terrace::kShotLifetime;
                AddModel(root, "Model", mesh, Looks::Glow(color));
            }};
}

}  // namespace

ObjectTemplate MineBotTemplate() {
    return {"MineBot", [](GameObject& root) {
                MakeTerraceBot(root, kMineBot, Terrace::kMineStats);
                auto* col = root.AddComponent<SphereCollider>();
                // The sphere spans y -1.6 to 6, so it covers the shell both asleep at 1.6 and at
                // its highest, 2.9, and needs no change when the mine wakes.
                col->center = {0, 2.2f, 0};
                col->radius = 3.8f;
                auto* animator = root.AddComponent<Animator>();
                animator->controller = MineAnimation();
                auto* mine = root.AddComponent<MineBot>();
                Park(*mine);
                // "Body" is the first step of every path in the animation, and the animator sits
                // on its parent, the root.
                GameObject* body = GameObject::Create("Body", &root.transform());
                BuildMineBody(*body);
                mine->mainGo = body;
                mine->anim = animator;
                mine->speed = Terrace::kMineSpeed;
                mine->damage = Terrace::kMineStats.damage;
                mine->audioSource = AddSource(root, Clips::MineLand(), 0.6f);
                mine->audioClips = {Clips::MineLand(), Clips::MineWake()};
            }};
}

ObjectTemplate MechBotTemplate() {
    return {"MechBot", [](GameObject& root) {
                MakeTerraceBot(root, kMechBot, Terrace::kMechStats)->isMech = true;
                auto* col = root.AddComponent<CapsuleCollider>();
                // The capsule runs from y -0.5 to 20.5, around a figure whose feet stand at 0 and
                // whose head ends at 18.3.
                col->center = {0, 10, 0};
                col->radius = 6;
                col->height = 21;
                auto* mech = root.AddComponent<MechBot>();
                Park(*mech);
                GameObject* body = GameObject::Create("Body", &root.transform());
                BuildMechBody(*body, *mech);
                mech->mainGo = body;
                mech->crack = CrackTemplate();
                mech->damage = Terrace::kMechStats.damage;
                // A gap in seconds despite the name, so a larger value fires more slowly.
                // kMostMissiles depends on it: 5 mechs * 8 s / 6 s is 6.67, cut to 6, plus 2 makes
                // 8.
                mech->firerate = Terrace::kMechFirerate;
                mech->audioSource = AddSource(root, Clips::Incoming(), 0.7f);
                mech->audioClips = {Clips::Incoming(), Clips::Stomp(), Clips::MissileLaunch()};
            }};
}

ObjectTemplate TurretTemplate() {
    return {"Turret", [](GameObject& root) {
                MakeTerraceBot(root, kTurret, Terrace::kTurretStats);
                auto* col = root.AddComponent<CapsuleCollider>();
                // The capsule spans y -1 to 9, which holds the dome both lowered and raised: at
                // 5.2 its top reaches 7.45.
                col->center = {0, 4, 0};
                col->radius = 5;
                col->height = 10;
                auto* animator = root.AddComponent<Animator>();
                animator->controller = TurretAnimation();
                auto* turret = root.AddComponent<Turret>();
                Park(*turret);
                GameObject* body = GameObject::Create("Body", &root.transform());
                turret->gunEnd = BuildTurretBody(*body);
                turret->mainGo = body;
                turret->anim = animator;
                turret->damage = Terrace::kTurretStats.damage;
                // Also a gap in seconds. With 5 turrets, 5 * 8 / 4.5 is 8.9, cut to 8, plus 2
                // gives a pool of 10 shells.
                turret->firerate = Terrace::kTurretFirerate;
                turret->audioSource = AddSource(root, Clips::Incoming(), 0.6f);
                turret->audioClips = {Clips::Incoming(), Clips::TurretOpen(), Clips::ShellShot()};
            }};
}

ObjectTemplate MissileTemplate() {
    // The body lies along z, the way the missile faces, and the cone behind it points backwards
    // like a flame.
    static const auto mesh = SharedMesh("Missile", {{P::Cylinder, {}, kAlongZ, {0.9f, 1.6f, 0.9f}},
                                                    {P::Cone, {0, 0, -2.4f}, {-90, 0, 0}, {1.2f, 1.4f, 1.2f}}});
    return Shot("Missile", Terrace::kMissileSpeed, 1.4f, mesh, Color::Hex(0xFF6D00));
}

ObjectTemplate ShellTemplate() {
    static const auto mesh = SharedMesh("Shell", {{P::Sphere, {}, {}, {1.6f, 1.6f, 1.6f}, true}, {P::Sphere, {0, 0, -1}, {}, {1, 1, 1.6f}, true}});
    // The trigger radius of 1.2 is wider than the drawn ball, whose radius is 0.8, so a near miss
    // still counts as a touch.
    return Shot("Shell", Terrace::kShellSpeed, 1.2f, mesh, Color::Hex(0x18FFFF));
}

// Laid flat by the mech bot that makes it; the roll goes on a child, which the mech leaves alone.
ObjectTemplate CrackTemplate() {
    return {"Crack", [](GameObject& root) {
                // Sits on the root, so the decal child goes together with it when the time is up.
                root.AddComponent<AutoDestroy>()->lifeTime = Terrace::kCrackLifetime;
                GameObject* decal = GameObject::Create("Decal", &root.transform());
                decal->AddComponent<CrackRotate>();
                // The strips lie in the local xy plane and are only 0.05 thick along z, which is
                // why the whole crack has to be laid flat. The disc in the middle is turned by 90
                // degrees to bring its thin side onto z as well.
                static const auto mesh = SharedMesh("Crack", {{P::Cube, {2.5f, 0, 0}, {0, 0, 8}, {6, 0.5f, 0.05f}},
                                                              {P::Cube, {-2, 1.5f, 0}, {0, 0, 140}, {5, 0.4f, 0.05f}},
                                                              {P::Cube, {-1, -2.5f, 0}, {0, 0, 245}, {5.5f, 0.45f, 0.05f}},
                                                              {P::Cube, {4.5f, 2.5f, 0}, {0, 0, 60}, {3, 0.3f, 0.05f}},
                                                              {P::Cube, {-4.5f, 3, 0}, {0, 0, 100}, {2.5f, 0.3f, 0.05f}},
                                                              {P::Cylinder, {}, {90, 0, 0}, {3, 0.05f, 3}}});
                AddModel(*decal, "Glow", mesh, Looks::Glow(Color::Hex(0xFF3D00) * 0.8f));
            }};
}

}  // namespace zentara::Templates
