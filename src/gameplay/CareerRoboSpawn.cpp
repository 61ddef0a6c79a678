/*
 * Runs a career or multiplayer arena as a chain of portals driven by kills. Start() sets the
 * target and books the first portal; from then on each RoboDestroyed() call updates the counts and
 * decides whether another portal opens or the level is won. SpawnRoboCo() does the opening a frame
 * later, at a random portal point. The counts in roboInGameCount are only lowered here, so
 * whatever sends the robots has to raise them.
 */
#include "gameplay/CareerRoboSpawn.h"

#include <numeric>
#include <string>

#include "gameplay/GameController.h"
#include "gameplay/ObjectsPooler.h"
#include "persistence/GameRules.h"
#include "persistence/SaveManager.h"
#include "persistence/XRSaveManager.h"
#include "platform/math/Random.h"
#include "platform/scene/Fatal.h"

using namespace platform;

namespace {
// The career targets 5, 10, 15 and 20 are all multiples of this, so the booked robots come out
// exactly at the target.
constexpr int kRobosPerPortal = 5;
}

int CareerRoboSpawn::TargetFor(int gameModeSelected, int playerLevel) {
    if (GameRules::IsMultiplayer(gameModeSelected)) return 99999999;
    // Tested from the highest level down, so the first match is the right one: level 30 gives 15,
    // level 29 gives 10.
    if (playerLevel >= 45) return 20;
    if (playerLevel >= 30) return 15;
    if (playerLevel >= 15) return 10;
    return 5;
}

void CareerRoboSpawn::Start() {
    // A negative maxRobos is taken as 0, because its conversion to an unsigned size would ask for
    // a huge vector.
    roboInGameCount.assign(static_cast<std::size_t>(std::max(maxRobos, 0)), 0);
    totalRobosDestroyed = spawnedRobos = totalRobosInGame = 0;
    const SaveState& state = SaveManager::instance->state;
    totalRobosSpawned = TargetFor(state.gameModeSelected, state.playerLevel);
    ShowTally();
    spawnedRobos += kRobosPerPortal;
    StartRoutine(SpawnRoboCo());
}

Routine CareerRoboSpawn::SpawnRoboCo() {
    co_await NextFrame{};
    // Checked after the one-frame wait, so a game that ends in the frame of the kill opens no
    // further portal.
    if (GameController::instance->gameWinOver) co_return;
    if (portalPoints.empty()) Fatal("CareerRoboSpawn has no portal points");
    const Transform& point = *portalPoints[static_cast<std::size_t>(Random::Range(0, static_cast<int>(portalPoints.size())))];
    GameObject* portal = ObjectsPooler::instance->InstantiatePooledObject("Portal", point.position(), point.rotation());
    if (!portal) co_return;
    const float scale = Quorin::XR::SaveManager::Instance->state.arModeOn ? 4.0f : 2.0f;
    portal->transform().SetLocalScale({scale, scale, scale});
}

void CareerRoboSpawn::RoboDestroyed(int roboNumber) {
    // Checked before the count is touched, because the vector's operator[] does not check its
    // index.
    if (roboNumber < 0 || roboNumber >= static_cast<int>(roboInGameCount.size()))
        Fatal("CareerRoboSpawn: robot kind " + std::to_string(roboNumber) + " is outside its " +
              std::to_string(roboInGameCount.size()) + " kinds");
    roboInGameCount[static_cast<std::size_t>(roboNumber)] -= 1;
    totalRobosDestroyed += 1;
    totalRobosInGame = std::accumulate(roboInGameCount.begin(), roboInGameCount.end(), 0);
    // At most one left, not exactly one: a wave wiped out before its last robot could be the
    // one left over would otherwise never open the next portal, and the level could not be won.
    if (totalRobosInGame <= 1) {
        if (GameController::instance->gameWinOver) return;
        if (spawnedRobos < totalRobosSpawned) {
            // Booked at once, before the portal exists, so the next kill already sees it counted.
            // With a target of 10, Start() books 5, this raises it to 10, and 10 < 10 then opens
            // no more.
            spawnedRobos += kRobosPerPortal;
            StartRoutine(SpawnRoboCo());
        }
    }
    // Multiplayer shares this count but must not be won by kills, so only career games get here to
    // end the level.
    if (totalRobosDestroyed == totalRobosSpawned && GameRules::IsCareer(SaveManager::instance->state.gameModeSelected))
        GameController::instance->GameWinOver(true);
    ShowTally();
}

void CareerRoboSpawn::ShowTally() {
    objectivesTexts->text = "ROBOS " + std::to_string(totalRobosDestroyed) + "/" + std::to_string(totalRobosSpawned);
}
