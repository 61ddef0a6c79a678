// The terrace's bookkeeper and sender. Six enemy kinds arrive side by side, each on its own
// schedule: mine bots in a strip in front of the player, mech bots and turrets onto ground spots
// of their own, flying saucers, and, once the far portal has opened, drones and snakes that fly
// routes. How many of each a level brings comes from the level table (beyond it, random counts).
// The spawner shows the tally "ROBOS n/target" and wins the level on the kill that brings the
// destroyed total to the target.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Animator;
class AudioClip;
class AudioSource;
class Text;
class Transform;
}  // namespace platform

/// One row of the level table: a count per enemy kind.
struct RoboCounts {
    std::vector<int> roboCounts;
};

/// A route: waypoints in flying order.
struct Waypoints {
    std::vector<platform::Ref<platform::Transform>> wayPoints;
};

/// Terrace enemy kinds: the index in the spawner's lists and the enemy's roboIndex.
enum TerraceKind : int { kMineBot = 0, kMechBot = 1, kTurret = 2, kSaucer = 3, kDrone = 4, kSnake = 5, kTerraceKinds = 6 };

class TerraceSpawner : public platform::Component {
public:
    /// Set on creation, also while the spawner is switched off.
    static inline platform::Ref<TerraceSpawner> instance;

    platform::Ref<platform::Transform> player;  // handed to mine bots, mech bots and turrets
    std::vector<std::string> robos;             // pool names of the six kinds
    std::vector<RoboCounts> roboCounts;         // the level table: row = career level / 2
    std::vector<int> maxSpawnRobos;             // this game's count per kind
    std::vector<int> spawnedRoboCount;          // sent so far (the pool supplied them), per kind
    std::vector<int> destroyedCount;            // destroyed so far, per kind
    int totalRobosSpawned = 0;                  // the target: the sum of maxSpawnRobos
    int totalRobosDestroyed = 0;
    platform::Ref<platform::Text> objectivesTexts;
    float minSpawnTime = 1, maxSpawnTime = 2;  // mine bot spacing, seconds of game time
    platform::Vector3 spawnStartPoint{};        // start of the last mine bot, mech bot or turret
    float mechMinSpawnTime = 1, mechMaxSpawnTime = 2;
    std::vector<platform::Ref<platform::Transform>> mechStartPoints;
    std::vector<platform::Ref<platform::Transform>> turretStartPoints;
    float turretMinSpawnTime = 1, turretMaxSpawnTime = 2;
    float ufoMinSpawnTime = 1, ufoMaxSpawnTime = 2;
    platform::Ref<platform::Animator> portalAnim;  // the far portal; told "PortalOpen"
    platform::Ref<platform::AudioSource> portalAudio;
    std::vector<std::shared_ptr<platform::AudioClip>> portalClips;  // [0] opening, [1] hum (looped)
    float portalOpenTime = 3;
    std::vector<Waypoints> waypointsStruct;  // routes 0 and 1 for drones, 2 and 3 for snakes
    float minX = 850, maxX = 350;            // the far box drones and snakes start in
    float minY = 350, maxY = 900;
    float minZ = -1800, maxZ = -1820;

    void Awake() override { instance = this; }
    void Start() override;

    /// Counts the kill of one enemy of kind `index`; the kill that reaches the target wins.
    void RoboDestroyed(int index);
    /// A mech spot not yet taken in this game. When every spot is taken, a used one is handed
    /// out again (with one warning) rather than drawing for ever.
    int GetUniqueMechStartPt();
    /// The same for turret spots.
    int GetUniqueTurretStartPt();

    /// The counts of a level beyond the table, kind 0 first.
    static std::vector<int> RandomCounts();

private:
    platform::Routine SetRoboCount();
    void SpawnRobos();
    platform::Routine OpenPortal();
    /// The sending routine of one kind (SpawnSpiders, SpawnMech, SpawnTurret, SpawnUFO,
    /// SpawnDrone, SpawnSnake): waits its spacing, sends one, and goes on while some are left.
    platform::Routine SpawnCo(int kind);
    float SpacingOf(int kind) const;
    /// False when the pool had none to give.
    bool Send(int kind);
    platform::Vector3 FarBoxPoint() const;
    const Waypoints& RouteOf(int first) const;
    bool LeftToSend(int kind) const;
    void ShowTally();
    int GetUniqueStartPt(const std::vector<platform::Ref<platform::Transform>>& points, std::vector<int>& used,
                         bool& warned, const char* what);

    std::vector<int> mechStartPtList;    // mech spots used in this game
    std::vector<int> turretStartPtList;  // turret spots used in this game
    bool mechSpotsWarned = false;
    bool turretSpotsWarned = false;
};
