/*
 * Steers a flying robot with two states held in movingTowards. Update moves it, measures the
 * distance to the player and lets EndApproach or EndRetreat switch the state and choose a new
 * target, then turns the nose toward that target. Slowing down and warping run beside this as
 * routines that change currentFlySpeed, the tint and the visibility, while Update goes on
 * steering.
 */
#include "enemies/RoboMovement.h"

#include "enemies/RoboAttack.h"
#include "gameplay/GameController.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {
// Both colours are the same cyan and differ only in alpha, so a fade changes nothing but the
// opacity of the tint.
constexpr Color kClearCyan{0, 1, 1, 0};
constexpr Color kSolidCyan{0, 1, 1, 1};
}  // namespace

void RoboMovement::OnEnable() {
    player = GameController::instance->player;
    target = RandomRetreatPoint();
    currentFlySpeed = flyspeed;
    movingTowards = false;  // every robot leaves its portal on a retreat
    isHiding = false;
    if (canHide) {
        // A robot may have been deactivated while hidden or in mid-fade; without this it would
        // come back with its renderer and collider off.
        SetVisible(true);
        mat->SetColor("_TintColor", kClearCyan);
    }
}

void RoboMovement::Update() {
    const float dt = Time::deltaTime;
    transform().SetPosition(transform().position() + transform().forward() * (currentFlySpeed * dt));
    direction = player->position() - transform().position();
    const float d = direction.magnitude();
    // Both tests see the same distance, so a short approach may end and turn in one frame.
    if (d < attackDist && movingTowards) EndApproach();
    // Between attackDist and farDist neither test fires, so at a distance of 120 with the defaults
    // an approach stays an approach and a retreat a retreat.
    if (d > farDist && !movingTowards) EndRetreat();
    const Quaternion look = Quaternion::LookRotation(target - transform().position());
    // At turnSpeed 1 a frame of 0.02 s closes 2% of the remaining angle, so the robot flies curves
    // rather than snapping round.
    transform().SetRotation(Quaternion::Slerp(transform().rotation(), look, dt * turnSpeed));
    if (lookAtPlayer) lookAtModel->transform().LookAt(player->position());
}

void RoboMovement::EndApproach() {
    movingTowards = false;
    target = RandomRetreatPoint();
    if (roboAttack) roboAttack->Attack();
    SlowDown();
}

void RoboMovement::EndRetreat() {
    movingTowards = true;
    target = player->position();  // where the player stands now; not followed afterwards
    if (waitAtFarEnd) SlowDown();
    if (canHide) StartRoutine(SpawnIn());
}

void RoboMovement::SlowDown() {
    // With the defaults this is 10 / 70, about 0.14 units per second: nearly a standstill, but the
    // robot still drifts. endSpeedRatio must not be zero.
    currentFlySpeed = flyspeed / endSpeedRatio;
    StartRoutine(ResetFlySpeed());
}

Vector3 RoboMovement::RandomRetreatPoint() const {
    const float x = Random::Range(minX, maxX);
    const float y = Random::Range(minY, maxY);
    const float z = Random::Range(minZ, maxZ);
    return {x, y, z};
}

// The collider is switched together with the renderer, so a robot that cannot be seen cannot be
// hit either.
void RoboMovement::SetVisible(bool visible) {
    meshRenderer->SetEnabled(visible);
    col->SetEnabled(visible);
}

// Splits the slow-down so that a warp out fills its last part: with waitTime 3 and hideTime 2 the
// fade starts after 1 s and cruising speed returns after 3 s.
Routine RoboMovement::ResetFlySpeed() {
    co_await WaitSeconds(waitTime - hideTime);
    if (canHide && !isHiding) StartRoutine(SpawnOut());
    co_await WaitSeconds(hideTime);
    currentFlySpeed = flyspeed;
}

// Advances the caller's timer through the reference, and that is what ends the loops in SpawnOut
// and SpawnIn. One second into a fade of 2 s the tint is halfway between the two colours.
void RoboMovement::FadeStep(Color from, Color to, float& timer) {
    timer += Time::deltaTime;
    mat->SetColor("_TintColor", Color::Lerp(from, to, timer / hideTime));
    offset += -2 * Time::deltaTime;
    mat->SetTextureOffset("_MainTex", {0, offset});
}

// The tint turns solid first and the robot is switched off only afterwards.
Routine RoboMovement::SpawnOut() {
    co_await NextFrame{};
    for (float timer = 0; timer <= hideTime;) {
        FadeStep(kClearCyan, kSolidCyan, timer);
        co_await NextFrame{};
    }
    mat->SetColor("_TintColor", kClearCyan);
    SetVisible(false);
    isHiding = true;
}

Routine RoboMovement::SpawnIn() {
    co_await NextFrame{};
    SetVisible(true);  // from here on the robot can be seen and hit
    for (float timer = 0; timer <= hideTime;) {
        FadeStep(kSolidCyan, kClearCyan, timer);
        co_await NextFrame{};
    }
    mat->SetColor("_TintColor", kClearCyan);
    isHiding = false;
}
