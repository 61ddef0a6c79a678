/*
 * Runs one game from scene start to result. Start calls InitGame, which picks the mode, its
 * objects and its spawner and then clears the score and gameWinOver; only after that do the
 * countdown and tutorial routines begin. gameWinOver is the shared end-of-game flag: GameWinOver
 * sets it once, the tutorial's wait ends on it, and enemies such as the mine bot read it to stop.
 */
#include "gameplay/GameController.h"

#include <string>

#include "ads/AdManager.h"
#include "analytics/CustomAnalytics.h"
#include "gameplay/CareerRoboSpawn.h"
#include "gameplay/GameOver.h"
#include "gameplay/TerraceSpawner.h"
#include "persistence/GameRules.h"
#include "persistence/SaveManager.h"
#include "persistence/XRSaveManager.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "ui/FadeManager.h"
#include "xr/CamDrag.h"
#include "xr/GyroControl.h"

using namespace platform;

namespace {
bool InTerraceGameScene() { return SceneManager::GetActiveScene().buildIndex == GameRules::kTerraceGameScene; }
const Quorin::XR::SaveState& ViewSettings() { return Quorin::XR::SaveManager::Instance->state; }
}  // namespace

void GameController::Start() {
    saveManager = SaveManager::instance;
    // The terrace scene returns early, so the saved gyro setting and the tutorial play no part
    // there: it is drag control and a 120-second countdown.
    if (InTerraceGameScene()) {
        gyroControl->SetEnabled(false);
        camDrag->SetEnabled(true);
        tutorial->SetActive(false);
        InitGame();
        timer = 120;
        StartRoutine(Timer());
        return;
    }
    const SaveState& state = saveManager->state;
    gyroControl->SetEnabled(state.gyroMode);
    camDrag->SetEnabled(!state.gyroMode);
    InitGame();
    tutorial->SetActive(false);
    // A career game starts no countdown; it ends only through a call to GameWinOver from
    // elsewhere.
    if (GameRules::IsMultiplayer(saveManager->state.gameModeSelected)) {
        timer = 45;
        StartRoutine(Timer());
    }
    if (saveManager->state.showTutorial && !ViewSettings().vrModeOn && !ViewSettings().arModeOn)
        StartRoutine(Tutorial());
}

void GameController::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // The ad is left out in VR mode, but the fade-out follows in both cases.
    if (!ViewSettings().vrModeOn) AdManager::instance->ShowInterstitialAd();
    FadeManager::instance->FadeOut(1);
}

void GameController::InitGame() {
    SetGameMode();
    score = 0;
    scoreText->text = "0";
    gameWinOver = false;
}

void GameController::SetGameMode() {
    saveManager = SaveManager::instance;
    playerLevel = saveManager->state.playerLevel;
    const int mode = saveManager->state.gameModeSelected;
    // The scene is tested before the saved mode, so the terrace scene plays as multiplayer
    // whatever mode is saved.
    if (InTerraceGameScene()) {
        gameType = GameType::multiplayer;
        ShowModeObjects(true);
        SetPlayerRotation(180);
        EnableSpawners(false, true);
        CustomAnalytics::LogEvent("Skillz Play");
    } else if (GameRules::IsMultiplayer(mode)) {
        gameType = GameType::multiplayer;
        ShowModeObjects(true);
        SetPlayerRotation(0);
        EnableSpawners(true, false);
        CustomAnalytics::LogEvent("Multiplayer Play");
    } else {
        // One spawner is enabled per career level: a terrace level gives a turn of 180 and
        // EnableSpawners(false, true), any other 0 and (true, false).
        const bool terrace = GameRules::IsTerraceLevel(mode, playerLevel, ViewSettings().arModeOn);
        gameType = GameType::career;
        SetPlayerRotation(terrace ? 180 : 0);
        EnableSpawners(!terrace, terrace);
        ShowModeObjects(false);
        CustomAnalytics::LogEvent("Career Play");
    }
}

// The multiplayer list is applied last in both branches, so an object in both lists follows
// multiObjs.
void GameController::ShowModeObjects(bool multiplayer) {
    if (multiplayer) {
        for (auto& go : nonMultiObjs) go->SetActive(false);
        for (auto& go : multiObjs) go->SetActive(true);
    } else {
        for (auto& go : nonMultiObjs) go->SetActive(true);
        for (auto& go : multiObjs) go->SetActive(false);
    }
}

void GameController::EnableSpawners(bool career, bool terrace) {
    careerRoboSpawn->SetEnabled(career);
    if (terraceSpawner) terraceSpawner->SetEnabled(terrace);  // a scene may have no terrace
}

void GameController::SetPlayerRotation(float y) { playerParent->SetLocalRotation(Quaternion::Euler(0, y, 0)); }

void GameController::AddScore(int value) {
    score += value;
    scoreText->text = std::to_string(score);
}

void GameController::GameWinOver(bool b) {
    // A bullet still in flight after the player's death must not turn the loss into a win.
    if (gameWinOver) return;
    // Set before OnGameOver runs, so a further call made from there returns at once and the first
    // result stands.
    gameWinOver = true;
    Ref<GameOver>(GetComponent<GameOver>())->OnGameOver(b);
}

// Each run covers one real second and starts the next. From 45 it shows 45 down to 1; the step to
// 0 ends the chain without being shown.
Routine GameController::Timer() {
    timeText->text = std::to_string(timer);
    co_await WaitRealtime(1);
    --timer;
    if (timer != 0) {
        StartRoutine(Timer());
        co_return;
    }
    // Lasting out the time counts as a win, unless the game has already ended, when GameWinOver
    // ignores the call.
    if (!InTerraceGameScene()) GameWinOver(true);
}

// The tutorial line stays for eight seconds and then until the player has destroyed an enemy:
// only a player who has made a kill has learnt to aim, so a game that ends (or is left) before
// one shows it again next time.
Routine GameController::Tutorial() {
    tutorial->SetActive(true);
    co_await WaitRealtime(8);
    co_await WaitUntil{[this] { return AnyKill() || gameWinOver; }};
    tutorial->SetActive(false);
    // The wait also ends on game over, so the kill has to be checked again.
    if (!AnyKill()) co_return;
    SaveManager::instance->state.showTutorial = false;
    SaveManager::instance->UpdateState();
}

bool GameController::AnyKill() const {
    return (careerRoboSpawn && careerRoboSpawn->totalRobosDestroyed > 0) ||
           (terraceSpawner && terraceSpawner->totalRobosDestroyed > 0);
}
