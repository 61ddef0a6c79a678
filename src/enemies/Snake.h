// Snake: a head that flies a route like a drone and a chain of body parts trailing behind it,
// each drawn toward the part in front. It roars now and then, stops for half a second to fire a
// long arc at the player each time it reaches its loop waypoint, and keeps its own health: the
// body parts' colliders are tagged "Snake" and bullets find this component above them.
#pragma once

#include <vector>

#include "gameplay/Damageable.h"
#include "gameplay/TerraceEnemy.h"
#include "platform/math/Vector3.h"

namespace platform {
class AudioSource;
}

/// wayPoints (the route, set by the spawner) comes with TerraceRoute; scorePoints with Damageable.
class Snake : public Damageable, public TerraceRoute {
public:
    int roboIndex = 5;  ///< the snake's kind in the terrace spawner's lists
    /// [0] the head, then the body from front to back; at least 5 (the explosion is at [4]).
    std::vector<platform::Ref<platform::GameObject>> bodyParts;
    float minDist = 0.5f;              ///< divisor in the body-following rate
    float minSpeed = 80, maxSpeed = 120;
    float speed = 0;                   ///< cruising speed, drawn on activation
    float randomiseDist = 50;          ///< largest offset of an aim point from its waypoint, per axis
    float minTurnSpeed = 1, maxTurnSpeed = 4;
    float turnSpeed = 0;               ///< drawn on activation
    int firstPoint = 0;                ///< the waypoint aimed at first
    int loopPoint = 0;                 ///< where the route starts again after its last waypoint
    float maxHealth = 10;
    float currentHealth = 0;
    platform::Ref<platform::AudioSource> dragonSound;  ///< the roar
    platform::Vector3 randomiseNextPt{};                ///< the current aim point (world)

    void OnEnable() override;
    void Update() override;

    /// Applies one hit; health at or below zero destroys the snake.
    void OnHit(float damage) override;
    /// Explodes at the fifth part and returns to the pool.
    void DestroyBot();

    /// Private state, readable by tests and tools.
    int currentWaypointIndex() const { return currentWaypoint; }
    float currentSpeedNow() const { return currentSpeed; }

private:
    platform::Routine SetFirstPoint();
    platform::Routine Roar();
    platform::Routine OnAttack();
    void Move();
    void NextWaypoint(platform::Vector3 headPosition);
    platform::Transform& head() const;

    float currentSpeed = 0;
    platform::Vector3 distToNext{};
    platform::Ref<platform::Transform> nextWaypoint;
    int currentWaypoint = 0;
};
