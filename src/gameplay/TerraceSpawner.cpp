/*
 * Runs a terrace level as timed routines, one per enemy kind, that share the per-kind count lists.
 * Start resets those lists, and a frame later SetRoboCount picks the level's counts, sets the
 * target and launches the routines, with drones and snakes held back until OpenPortal releases
 * them. Each routine has Send take an enemy from ObjectsPooler and counts it only if the pool
 * supplied one. Kills come back through RoboDestroyed, which compares the destroyed total with the
 * target and ends the game through GameController.
 */
#include "gameplay/TerraceSpawner.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "gameplay/GameController.h"
#include "gameplay/ObjectsPooler.h"
#include "gameplay/TerraceEnemy.h"
#include "persistence/GameRules.h"
#include "persistence/SaveManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/render/Animator.h"
#include "platform/scene/Fatal.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// Mech bots and turrets are placed at their spot's own position but still get this height as
// yStart.
constexpr float kDropHeight = 50;
constexpr Vector3 kSaucerStart{0, 25, -100};

struct CountRange {
    int least, most;  // both included
};
// Indexed by TerraceKind, so the order must follow the enum.
constexpr CountRange kRandomCounts[kTerraceKinds] = {{5, 9}, {1, 5}, {1, 5}, {3, 9}, {20, 49}, {1, 2}};

std::size_t At(int i) { return static_cast<std::size_t>(i); }

}  // namespace

std::vector<int> TerraceSpawner::RandomCounts() {
    std::vector<int> counts;
    // The integer Range leaves out its upper bound, hence the + 1: {5, 9} can yield 9.
    for (const CountRange& range : kRandomCounts) counts.push_back(Random::Range(range.least, range.most + 1));
    return counts;
}

void TerraceSpawner::Start() {
    // The routine waits a frame before it touches the count lists, so they are sized by the time
    // SpawnRobos compares them.
    StartRoutine(SetRoboCount());
    spawnedRoboCount.assign(At(kTerraceKinds), 0);
    destroyedCount.assign(At(kTerraceKinds), 0);
    mechStartPtList.clear();
    turretStartPtList.clear();
}

Routine TerraceSpawner::SetRoboCount() {
    co_await NextFrame{};
    // Two levels share a row: 6 and 7 both use row 3. Level -1 would also divide to row 0, which
    // is why the level itself is tested for being negative below.
    const std::size_t row = At(SaveManager::instance->state.playerLevel / 2);
    // The terrace game scene takes the last row of the table whatever the saved level.
    if (SceneManager::GetActiveScene().buildIndex == GameRules::kTerraceGameScene && !roboCounts.empty())
        maxSpawnRobos = roboCounts.back().roboCounts;
    else if (SaveManager::instance->state.playerLevel >= 0 && row < roboCounts.size())
        maxSpawnRobos = roboCounts[row].roboCounts;
    else
        maxSpawnRobos = RandomCounts();
    // LeftToSend indexes this list by kind without a bounds check, so a wrong length has to stop
    // the game here.
    if (maxSpawnRobos.size() != At(kTerraceKinds)) Fatal("a terrace level needs six counts, one per enemy kind");
    totalRobosDestroyed = 0;
    totalRobosSpawned += std::accumulate(maxSpawnRobos.begin(), maxSpawnRobos.end(), 0);
    ShowTally();
    SpawnRobos();
}

void TerraceSpawner::SpawnRobos() {
    // SpawnCo sends before it tests, so a kind with a count of 0 must never be started: it would
    // go from 0 to 1, miss the equality and keep sending.
    for (int kind = kMineBot; kind <= kSaucer; ++kind)
        if (LeftToSend(kind)) StartRoutine(SpawnCo(kind));
    if (LeftToSend(kDrone) || LeftToSend(kSnake)) StartRoutine(OpenPortal());
}

bool TerraceSpawner::LeftToSend(int kind) const { return spawnedRoboCount[At(kind)] != maxSpawnRobos[At(kind)]; }

Routine TerraceSpawner::OpenPortal() {
    co_await WaitSeconds(portalOpenTime);
    // The same source later loops the hum, so looping is switched off for the opening clip to play
    // once.
    portalAudio->loop = false;
    portalAudio->clip = portalClips.at(0);
    portalAudio->Play();
    portalAnim->SetTrigger("PortalOpen");
    // Sending starts alongside the opening clip; the 1.5 s wait below only delays the hum.
    if (LeftToSend(kDrone)) StartRoutine(SpawnCo(kDrone));
    if (LeftToSend(kSnake)) StartRoutine(SpawnCo(kSnake));
    co_await WaitSeconds(1.5);
    portalAudio->clip = portalClips.at(1);
    portalAudio->loop = true;
    portalAudio->Play();
}

// Only one routine runs per kind, so each count has a single writer and rises by one until it
// equals the maximum. With a maximum of 3 and one failed request, the routine goes through four
// spacings.
Routine TerraceSpawner::SpawnCo(int kind) {
    do {
        co_await WaitSeconds(SpacingOf(kind));
        // One the pool could not supply is sent again after the next spacing: the target counts it.
        if (Send(kind)) ++spawnedRoboCount[At(kind)];
    } while (LeftToSend(kind));
}

// Asked anew before each attempt, so random gaps differ from one enemy to the next. Snakes fall to
// the default of 5 s, while 20 drones need only about 2 s.
float TerraceSpawner::SpacingOf(int kind) const {
    switch (kind) {
        case kMineBot: return Random::Range(minSpawnTime, maxSpawnTime);
        case kMechBot: return Random::Range(mechMinSpawnTime, mechMaxSpawnTime);
        case kTurret: return Random::Range(turretMinSpawnTime, turretMaxSpawnTime);
        case kSaucer: return Random::Range(ufoMinSpawnTime, ufoMaxSpawnTime);
        case kDrone: return 0.1f;
        default: return 5;
    }
}

// Every enemy comes from the pool without rotation; what it is told is set after its activation
// steps have run, which is why the enemies read it only after a first short wait.
bool TerraceSpawner::Send(int kind) {
    Vector3 at;
    switch (kind) {
        case kMineBot: {
            const float x = Random::Range(-80.0f, 80.0f);
            const float z = Random::Range(-90.0f, -70.0f);
            at = spawnStartPoint = {x, kDropHeight, z};
            break;
        }
        case kMechBot: at = spawnStartPoint = mechStartPoints[At(GetUniqueMechStartPt())]->position(); break;
        case kTurret: at = spawnStartPoint = turretStartPoints[At(GetUniqueTurretStartPt())]->position(); break;
        case kSaucer: at = kSaucerStart; break;
        default: at = FarBoxPoint(); break;
    }
    GameObject* enemy = ObjectsPooler::instance->InstantiatePooledObject(robos.at(At(kind)), at, Quaternion::identity());
    if (!enemy) return false;  // the pool has said why
    // Relies on the enum order: kinds 0 to 2 land on the ground. An enemy lacking the expected
    // face is left without its data but still counts as sent.
    if (kind <= kTurret) {
        if (auto* landing = enemy->GetComponent<TerraceLanding>()) {
            landing->x = at.x;
            landing->z = at.z;
            landing->yStart = kDropHeight;
            landing->player = player;
        }
    } else if (kind != kSaucer) {
        // Drones draw from routes 0 and 1, snakes from 2 and 3. The waypoint list is copied into
        // the enemy, so the spawner's own routes stay unchanged.
        const Waypoints& route = RouteOf(kind == kDrone ? 0 : 2);
        if (auto* follower = enemy->GetComponent<TerraceRoute>()) follower->wayPoints = route.wayPoints;
    }
    return true;
}

Vector3 TerraceSpawner::FarBoxPoint() const {
    const float x = Random::Range(minX, maxX);
    const float y = Random::Range(minY, maxY);
    const float z = Random::Range(minZ, maxZ);
    return {x, y, z};
}

// One of the two routes from `first` on, each with chance one half.
const Waypoints& TerraceSpawner::RouteOf(int first) const { return waypointsStruct.at(At(first + Random::Range(0, 2))); }

int TerraceSpawner::GetUniqueMechStartPt() {
    return GetUniqueStartPt(mechStartPoints, mechStartPtList, mechSpotsWarned, "mech bot");
}

int TerraceSpawner::GetUniqueTurretStartPt() {
    return GetUniqueStartPt(turretStartPoints, turretStartPtList, turretSpotsWarned, "turret");
}

int TerraceSpawner::GetUniqueStartPt(const std::vector<Ref<Transform>>& points, std::vector<int>& used, bool& warned,
                                     const char* what) {
    const int count = static_cast<int>(points.size());
    if (count == 0) Fatal(std::string("the terrace has no landing spots for a ") + what);
    // The redrawing loop below ends only while some spot is unused, so a full list has to be
    // handled first. A shared spot is not recorded again, which keeps the used list free of
    // duplicates.
    if (static_cast<int>(used.size()) >= count) {
        // More of them than spots breaks the level table's promise; drawing for an unused spot
        // would never end, so two share a spot.
        if (!warned)
            Log::Warning(std::string("more ") + what + "s than " + what + " spots on the terrace; some share a spot");
        warned = true;
        return Random::Range(0, count);
    }
    int spot;
    // With three spots and 0 and 2 used, this draws until it gets 1.
    do spot = Random::Range(0, count);
    while (std::find(used.begin(), used.end(), spot) != used.end());
    used.push_back(spot);
    return spot;
}

// The index is the enemy's kind; one outside the six throws from at() before any total changes.
void TerraceSpawner::RoboDestroyed(int index) {
    ++destroyedCount.at(At(index));
    totalRobosDestroyed = std::accumulate(destroyedCount.begin(), destroyedCount.end(), 0);
    ShowTally();
    // The target covers the whole level, including enemies not yet sent, so clearing the terrace
    // between two arrivals does not win.
    if (totalRobosDestroyed == totalRobosSpawned) GameController::instance->GameWinOver(true);
}

// Must be called after either total changes, since nothing else refreshes the text.
void TerraceSpawner::ShowTally() {
    objectivesTexts->text = "ROBOS " + std::to_string(totalRobosDestroyed) + "/" + std::to_string(totalRobosSpawned);
}
