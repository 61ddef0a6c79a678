// The heaviest terrace game, as both terrace benchmarks play it: a level that brings the most of
// every kind the random counts can reach (9 mine bots, 5 mech bots, 5 turrets, 9 saucers, 49
// drones, 2 snakes), all of them kept alive: the bullets do no damage, the mines stand where they
// wake, and the player cannot die. The autoplay aims and shoots as in a real game.
#pragma once

#include <vector>

#include "content/GameSession.h"
#include "content/TerraceKinds.h"
#include "enemies/MineBot.h"
#include "gameplay/Damageable.h"
#include "gameplay/ObjectsPooler.h"
#include "gameplay/PlayerHealth.h"
#include "gameplay/Shooter.h"
#include "gameplay/TerraceSpawner.h"
#include "persistence/SaveManager.h"

namespace zentara::bench {

/// The setup of a level-1 game (the first row of the table) played by autoplay.
inline GameSetup HeaviestTerraceSetup(std::uint64_t seed) {
    GameSetup setup;
    setup.level = 1;
    setup.mode = 0;
    setup.seed = seed;
    setup.autoplay = true;
    return setup;
}

/// After the session is made and before its first frame: the level brings the most of each kind,
/// against a player who cannot die.
inline void AskForTheMost() {
    TerraceSpawner& t = *TerraceSpawner::instance;
    t.roboCounts.at(0).roboCounts.assign(std::begin(Terrace::kMostAtOnce), std::end(Terrace::kMostAtOnce));
    // They all come out within seconds, so the benchmark soon measures the whole crowd.
    t.minSpawnTime = t.maxSpawnTime = t.mechMinSpawnTime = t.mechMaxSpawnTime = 0.2f;
    t.turretMinSpawnTime = t.turretMaxSpawnTime = t.ufoMinSpawnTime = t.ufoMaxSpawnTime = 0.2f;
    t.portalOpenTime = 1;
    SaveManager::instance->state.health = 1e9f;
    SaveManager::instance->UpdateState();
}

/// Before every frame: nothing dies and nobody wins.
inline void KeepEveryoneAlive() {
    if (PlayerHealth* health = PlayerHealth::instance.get()) health->currentHealth = health->maxHealth;
    if (Shooter* weapon = Shooter::instance.get()) weapon->damage = 0;
}

/// Once the pool has filled (after the first frame): the mines will never walk.
inline void HoldTheMines() {
    for (auto& copy : ObjectsPooler::instance->pooledObjectList)
        if (auto* mine = copy ? copy->GetComponent<MineBot>() : nullptr) mine->speed = 0;
}

/// Every enemy of the level has been sent.
inline bool AllSent() {
    TerraceSpawner* t = TerraceSpawner::instance.get();
    return t && t->totalRobosSpawned > 0 && t->spawnedRoboCount == t->maxSpawnRobos;
}

/// Terrace enemies now in the game.
inline int EnemiesAlive() {
    int alive = 0;
    for (auto& copy : ObjectsPooler::instance->pooledObjectList)
        if (copy && copy->activeInHierarchy() && copy->GetComponent<Damageable>()) ++alive;
    return alive;
}

}  // namespace zentara::bench
