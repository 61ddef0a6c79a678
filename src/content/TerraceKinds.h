// The terrace's six enemy kinds as the game tunes them: pool names, how many of each the pool
// holds, toughness, score and damage, and the level table. Designers balance these with
// zentara-sim; the behaviour itself lives in src/enemies.
#pragma once

#include <string>
#include <vector>

#include "gameplay/TerraceSpawner.h"

namespace zentara::Terrace {

/// Pool names in kind order (mine bot, mech bot, turret, saucer, drone, snake).
std::vector<std::string> RoboNames();

/// The most of each kind a level can bring (the random counts beyond the table reach these),
/// so the pool holds that many and never runs dry.
inline constexpr int kMostAtOnce[kTerraceKinds] = {9, 5, 5, 9, 49, 2};

struct Foe {
    float maxHealth;
    int scorePoints;
    float damage;  ///< per blast, missile, shell or arc
};

inline constexpr Foe kMineStats{20, 2, 45};
inline constexpr Foe kMechStats{70, 5, 10};
inline constexpr Foe kTurretStats{45, 4, 9};
inline constexpr Foe kSaucerStats{30, 3, 7};
inline constexpr Foe kDroneStats{10, 1, 4};
inline constexpr Foe kSnakeStats{120, 5, 25};

inline constexpr float kMineSpeed = 6;         ///< units per second
inline constexpr float kMechFirerate = 6.0f;   ///< seconds between missiles
inline constexpr float kTurretFirerate = 4.5f; ///< seconds between shells
inline constexpr float kMissileSpeed = 45;
inline constexpr float kShellSpeed = 60;
inline constexpr float kShotLifetime = 8;      ///< seconds before a missile or shell that missed is recalled
inline constexpr float kCrackLifetime = 12;    ///< seconds a ground crack stays

/// Missiles and shells in flight at most: every mech or turret firing for a whole lifetime.
inline constexpr int kMostMissiles = static_cast<int>(kMostAtOnce[kMechBot] * kShotLifetime / kMechFirerate) + 2;
inline constexpr int kMostShells = static_cast<int>(kMostAtOnce[kTurret] * kShotLifetime / kTurretFirerate) + 2;

/// The level table: row = career level / 2, so terrace levels 1, 3, 5, ... use rows 0, 1, 2, ...
/// Scene 3 plays the last row.
const std::vector<RoboCounts>& LevelTable();

}  // namespace zentara::Terrace
