// The arena's bookkeeper: opens portals (pooled "Portal" objects whose Spawner sends the
// robots), counts the robots of each kind in the game, shows the tally "ROBOS n/target" and
// declares a career level won when the level's target has been destroyed.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

class CareerRoboSpawn : public platform::Component {
public:
    /// Set on creation, also while the spawner is switched off.
    static inline platform::Ref<CareerRoboSpawn> instance;

    std::vector<platform::Ref<platform::Transform>> portalPoints;  // where portals may open
    platform::Ref<platform::Text> objectivesTexts;                 // the tally
    std::vector<int> roboInGameCount;  // robots of each kind now in the game
    int maxRobos = 7;                  // number of robot kinds
    int totalRobosSpawned = 0;         // the level's target: robots to destroy to win
    int totalRobosDestroyed = 0;
    int spawnedRobos = 0;              // robots sent, counted as 5 per portal opened
    int totalRobosInGame = 0;

    void Awake() override { instance = this; }
    void Start() override;

    /// Counts the kill of one robot of kind `roboNumber`; may open the next portal or win.
    void RoboDestroyed(int roboNumber);

    /// Robots to destroy in a career level, or in multiplayer (without end).
    static int TargetFor(int gameModeSelected, int playerLevel);

private:
    platform::Routine SpawnRoboCo();
    void ShowTally();
};
