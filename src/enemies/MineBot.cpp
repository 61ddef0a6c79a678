#include "enemies/MineBot.h"

#include "enemies/TerraceRoboHealth.h"
#include "gameplay/GameController.h"
#include "gameplay/PlayerHealth.h"
#include "platform/render/Animator.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {
constexpr float kBlastRange = 30;
}  // namespace

Routine MineBot::AfterLanding() {
    FacePlayer();
    Play(0);
    co_await WaitSeconds(0.5);
    move = true;
    anim->SetTrigger("Awake");
    Play(1);
}

// The way was fixed at landing: the mine walks straight at the point below the player.
void MineBot::Update() {
    if (!move) return;
    if (GameController::instance->gameWinOver) {
        anim->SetTrigger("Idle");
        return;
    }
    transform().Translate(Vector3::forward() * (speed * Time::deltaTime), Space::Self);
    if (Vector3::Distance(transform().position(), player->position()) >= kBlastRange) return;
    // The blast reaches the player whether or not the mine touches the player's collider.
    PlayerHealth::instance->TakeDamage(damage);
    Ref<TerraceRoboHealth>(GetComponent<TerraceRoboHealth>())->DestroyBot();
}

// Back in the pool the mine sleeps, so the next drop starts asleep.
void MineBot::OnDisable() {
    if (anim) anim->SetTrigger("Idle");
    StopAllRoutines();
    move = false;
}
