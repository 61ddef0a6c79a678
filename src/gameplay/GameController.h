// The controller of one game in the game scene: reads the saved mode and level, turns the player
// toward the arena or the terrace, switches on the matching spawner and camera control, keeps the
// score and the countdown, shows the tutorial once, and is the one place where a game ends.
#pragma once

#include <vector>

#include "gameplay/GameType.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

class CamDrag;
class CareerRoboSpawn;
class SaveManager;
class TerraceSpawner;
namespace Quorin::XR {
class GyroControl;
}

class GameController : public platform::Component {
public:
    /// The controller of the last game scene loaded; never cleared.
    static inline platform::Ref<GameController> instance;

    GameType gameType = GameType::career;
    platform::Ref<Quorin::XR::GyroControl> gyroControl;  // on when the camera follows the gyroscope
    platform::Ref<CamDrag> camDrag;                      // on when the camera follows touch drags
    platform::Ref<platform::GameObject> tutorial;
    platform::Ref<platform::Transform> playerParent;  // turned 0 (arena) or 180 (terrace) degrees
    platform::Ref<platform::Transform> player;        // what enemies aim at
    platform::Ref<CareerRoboSpawn> careerRoboSpawn;   // the arena spawner
    platform::Ref<TerraceSpawner> terraceSpawner;    // the terrace spawner, where the scene has one
    int score = 0;
    int timer = 0;  // seconds left in a timed game
    platform::Ref<platform::Text> scoreText;
    platform::Ref<platform::Text> timeText;
    std::vector<platform::Ref<platform::GameObject>> nonMultiObjs;  // shown in career games only
    std::vector<platform::Ref<platform::GameObject>> multiObjs;     // shown in multiplayer games only
    bool gameWinOver = false;  // the game is over; the rest of the game stops acting on it

    void Awake() override { instance = this; }
    void Start() override;
    /// The back key leaves the game (with an interstitial ad outside the head-mounted view).
    void Update() override;

    /// Adds to the score (no bound either way) and shows it.
    void AddScore(int value);
    /// Ends the game: true a win, false a loss. The first result of a game stands; later calls
    /// change nothing.
    void GameWinOver(bool b);
    /// Turns the player rig about the vertical axis.
    void SetPlayerRotation(float y);

private:
    void InitGame();
    void SetGameMode();
    void ShowModeObjects(bool multiplayer);
    void EnableSpawners(bool career, bool terrace);
    platform::Routine Timer();
    platform::Routine Tutorial();
    bool AnyKill() const;  // an enemy has been destroyed in this game

    int playerLevel = 0;
    platform::Ref<SaveManager> saveManager;
};
