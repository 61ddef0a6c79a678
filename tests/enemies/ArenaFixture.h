// A small arena for the robot tests: real save stores on a temporary preferences file, a game
// controller and the player's health (their per-frame parts off, as before a game), the career
// and terrace spawners' books, and a pool with an explosion. Robots are built like the game's,
// from parts.
#pragma once

#include <string>

#include "enemies/RoboAttack.h"
#include "enemies/RoboHealth.h"
#include "enemies/RoboMovement.h"
#include "gameplay/CareerRoboSpawn.h"
#include "gameplay/GameController.h"
#include "gameplay/ObjectsPooler.h"
#include "gameplay/PlayerHealth.h"
#include "gameplay/TerraceSpawner.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "support/TempDir.h"
#include "support/EngineFixture.h"

namespace zentara::test {

struct TestRobot {
    platform::GameObject* go;
    RoboMovement* move;
    RoboAttack* attack;
    RoboHealth* health;
    platform::SphereCollider* col;
    platform::MeshRenderer* body;
    platform::LineRenderer* line;
};

class ArenaTest : public EngineTest {
protected:
    ArenaTest();
    ~ArenaTest() override;

    /// A robot with every reference set, active at `position` looking along `euler`.
    TestRobot MakeRobot(platform::Vector3 position = {0, 0, 120}, platform::Vector3 euler = {},
                        bool canHide = false, bool withAttack = true);
    float PlayerHealthLeft() const { return health->currentHealth; }
    /// Frames until a timer summing the frame times in a float reaches `seconds`.
    int FramesFor(float seconds) const;
    /// Frames a WaitSeconds(seconds) lasts (the scheduler forgives rounding of the summed times).
    int WaitFrames(float seconds) const;

    zentara::testing::TempDir dir;
    GameController* controller = nullptr;
    PlayerHealth* health = nullptr;
    CareerRoboSpawn* spawner = nullptr;
    TerraceSpawner* terrace = nullptr;  // off: its books count the terrace kills
    ObjectsPooler* pool = nullptr;
    platform::Transform* player = nullptr;
};

}  // namespace zentara::test
