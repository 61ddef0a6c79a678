/*
 * Runs one portal opening each time the object is enabled, as a routine that ends by deactivating
 * the object. For each robot it picks a kind, counts it in CareerRoboSpawn's shared list, picks a
 * start point and asks the pool; a failed request takes the count back. Two lists remember what
 * this opening has used up, so that kinds above 0 and start points are not drawn twice.
 */
#include "gameplay/Spawner.h"

#include <algorithm>

#include "gameplay/CareerRoboSpawn.h"
#include "gameplay/GameController.h"
#include "gameplay/ObjectsPooler.h"
#include "persistence/SaveManager.h"
#include "persistence/XRSaveManager.h"
#include "platform/math/Random.h"
#include "platform/scene/Fatal.h"

using namespace platform;

namespace {
bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}
std::vector<int>& InGameCounts() { return CareerRoboSpawn::instance->roboInGameCount; }
}  // namespace

void Spawner::OnEnable() {
    // The same object can be enabled again, and marks left from an earlier opening would bar kinds
    // and points from the new one.
    startPtList.clear();
    uniqueRoboList.clear();
    StartRoutine(Spawn());
}

Routine Spawner::Spawn() {
    co_await WaitSeconds(1);
    anim->SetTrigger("PortalOpen");
    transitionAudio->Play();
    portalAudio->Play();
    co_await WaitSeconds(1);
    // Tested once: a wave that has begun is sent in full.
    if (!GameController::instance->gameWinOver) {
        for (int i = 0; i < maxSpawnNumber; ++i) {
            SendRobot();
            co_await WaitSeconds(Random::Range(0.3f, 0.5f));
            // Emptied before the next draw, because GetUniqueStartPt would loop for ever with
            // every point marked. With 3 points, the fourth robot begins a fresh round.
            if (startPtList.size() == startPts.size()) startPtList.clear();
        }
    }
    co_await WaitSeconds(2);
    anim->SetTrigger("PortalClose");
    transitionAudio->Play();
    portalAudio->Stop();
    co_await WaitSeconds(1);
    gameObject().SetActive(false);
}

void Spawner::SendRobot() {
    const int kind = GameController::instance->gameType == GameType::multiplayer ? CheckRoboToSpawnMulti()
                                                                                 : CheckRoboToSpawn();
    const Transform& point = *startPts[static_cast<std::size_t>(GetUniqueStartPt())];
    GameObject* robot = ObjectsPooler::instance->InstantiatePooledObject(robos.at(static_cast<std::size_t>(kind)),
                                                                         point.position(), transform().rotation());
    if (!robot) {
        // The pool had none to give: the robot that was counted never came.
        InGameCounts()[static_cast<std::size_t>(kind)] -= 1;
        return;
    }
    const float scale = Quorin::XR::SaveManager::Instance->state.arModeOn ? 2.0f : 1.0f;
    robot->transform().SetLocalScale({scale, scale, scale});
}

int Spawner::CheckRoboToSpawn() {
    const int level = SaveManager::instance->state.playerLevel;
    int highest = 0;
    // Looks for the highest unlocked kind, from 6 at most down to 1. With thresholds 0, 3, 5, 9
    // and level 6 it stops at 2, so the draw below covers kinds 0 to 2.
    for (int k = std::min(6, static_cast<int>(roboSpawnAt.size()) - 1); k >= 1; --k) {
        if (level >= roboSpawnAt[static_cast<std::size_t>(k)]) {
            highest = k;
            break;
        }
    }
    int kind = highest == 0 ? 0 : GetUniqueRobo(0, highest + 1);
    // The swap follows the draw, so kind 3 stays marked as used for this opening while the robot
    // is counted as kind 0.
    if (kind == 3 && InGameCounts().at(3) != 0) kind = 0;  // one kind-3 robot at a time
    InGameCounts().at(static_cast<std::size_t>(kind)) += 1;
    return kind;
}

int Spawner::CheckRoboToSpawnMulti() {
    const int kind = GetUniqueRobo(0, 3);
    InGameCounts().at(static_cast<std::size_t>(kind)) += 1;
    return kind;
}

int Spawner::GetUniqueRobo(int min, int max) {
    int kind;
    do {
        kind = Random::Range(min, max);
    } while (Contains(uniqueRoboList, kind));
    // Kind 0 is never marked, so the loop above can end for any range that includes it.
    if (kind != 0) uniqueRoboList.push_back(kind);
    return kind;
}

int Spawner::GetUniqueStartPt() {
    if (startPts.empty()) Fatal("Spawner has no start points");
    int index;
    do {
        index = Random::Range(0, static_cast<int>(startPts.size()));
    } while (Contains(startPtList, index));
    startPtList.push_back(index);
    return index;
}
