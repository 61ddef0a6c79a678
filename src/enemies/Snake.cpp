/*
 * Flies the head along its heading, draws the body after it, turns the head toward randomiseNextPt
 * and then tests whether that point is reached, all in one Update. speed keeps the cruising value
 * while currentSpeed is what the head really flies at, so an attack can stop the head and OnAttack
 * can restore it. OnEnable draws new speeds and starts the routines for the first aim point and
 * the roar.
 */
#include "enemies/Snake.h"

#include <algorithm>

#include "enemies/Explosion.h"
#include "enemies/RoboAttack.h"
#include "enemies/WaypointSteering.h"
#include "gameplay/TerraceSpawner.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"
#include "platform/time/Time.h"

using namespace platform;

void Snake::OnEnable() {
    currentHealth = maxHealth;
    speed = Random::Range(minSpeed, maxSpeed);
    turnSpeed = Random::Range(minTurnSpeed, maxTurnSpeed);
    currentSpeed = speed;
    currentWaypoint = firstPoint;
    StartRoutine(SetFirstPoint());
    StartRoutine(Roar());
}

Transform& Snake::head() const { return bodyParts.at(0)->transform(); }

// Gives the spawner time to set the route after activation. The first aim point is the waypoint
// itself, without a random offset; with an empty route the old aim point stays.
Routine Snake::SetFirstPoint() {
    co_await WaitSeconds(0.1);
    if (!wayPoints.empty()) randomiseNextPt = wayPoints.at(static_cast<std::size_t>(currentWaypoint))->position();
}

void Snake::Update() {
    const Flight flight = FlyAhead(head(), currentSpeed * Time::deltaTime);
    Move();
    SteerToward(head(), flight, randomiseNextPt, turnSpeed);
    NextWaypoint(flight.position);
}

// Each part is drawn toward the one in front of it, already moved this frame. The rate follows
// the cruising speed, so the body closes up behind a head that has stopped to attack.
void Snake::Move() {
    for (std::size_t i = 1; i < bodyParts.size(); ++i) {
        Transform& part = bodyParts[i]->transform();
        const Vector3 ahead = bodyParts[i - 1]->transform().position();
        const float dist = Vector3::Distance(ahead, part.position());
        // The pull grows with the gap. At speed 100, minDist 0.5 and a frame of 0.02 s, a gap of
        // 0.05 gives 0.2, while a gap of 1 gives 4 and is cut to 0.5, so a part never jumps onto
        // the one ahead.
        const float t = std::min(Time::deltaTime * dist / minDist * speed, 0.5f);
        part.SetPosition(Vector3::Slerp(part.position(), ahead, t));
    }
}

void Snake::NextWaypoint(Vector3 headPosition) {
    distToNext = randomiseNextPt - headPosition;
    if (distToNext.magnitude() >= kWaypointReach || wayPoints.empty()) return;
    const int count = static_cast<int>(wayPoints.size());
    // With six waypoints and loopPoint 2, reaching waypoint 5 makes the index 6, which wraps to 2;
    // reaching 2 then makes it 3, the value that triggers the attack below.
    if (++currentWaypoint == count) currentWaypoint = loopPoint;
    if (currentWaypoint == loopPoint + 1) {  // just passed the loop waypoint
        // Only the forward motion stops: Update still steers, so the head turns toward its next
        // aim point while it attacks.
        currentSpeed = 0;
        StartRoutine(OnAttack());
        Ref<RoboAttack>(GetComponent<RoboAttack>())->Attack(0.5f);
    }
    nextWaypoint = wayPoints.at(static_cast<std::size_t>(currentWaypoint));
    randomiseNextPt = RandomisedAround(nextWaypoint->position(), randomiseDist);
}

Routine Snake::Roar() {
    co_await WaitSeconds(Random::Range(10, 20));
    if (dragonSound) dragonSound->Play();
    // Each roar starts the routine for the next one, with a newly drawn pause.
    StartRoutine(Roar());
}

Routine Snake::OnAttack() {
    co_await WaitSeconds(0.5);
    currentSpeed = speed;
}

void Snake::OnHit(float damage) {
    currentHealth -= damage;
    if (currentHealth > 0) return;
    DestroyBot();
    // The kill is reported here and not in DestroyBot, so calling DestroyBot directly tells the
    // spawner nothing.
    TerraceSpawner::instance->RoboDestroyed(roboIndex);
}

void Snake::DestroyBot() {
    // The checked access throws if the snake has fewer than five parts.
    Explode(bodyParts.at(4)->transform().position(), 200, 300);
    gameObject().SetActive(false);
}
