#include "enemies/DroppingBot.h"

#include "gameplay/GameController.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"

using namespace platform;

void DroppingBot::HideAtTop() {
    mainGo->SetActive(false);
    transform().SetLocalPosition({x, yStart, z});
}

void DroppingBot::ShowAtTop() {
    transform().SetLocalPosition({x, yStart, z});
    mainGo->SetActive(true);
}

void DroppingBot::DropStep(float& dropTimer, float dropSeconds) {
    dropTimer += Time::deltaTime;
    transform().SetLocalPosition({x, Mathf::Lerp(yStart, kGroundHeight, dropTimer / dropSeconds), z});
}

void DroppingBot::Land() { transform().SetLocalPosition({x, kGroundHeight, z}); }

void DroppingBot::FacePlayer() {
    transform().LookAt(player->position());
    transform().SetLocalRotation(Quaternion::Euler(0, transform().localEulerAngles().y, 0));
}

// The timer runs on after the game's end, so a shot is only held back, never saved up.
void DroppingGun::Update() {
    if (!canShoot) return;
    timer += Time::deltaTime;
    if (timer < firerate) return;
    timer = 0;
    if (!GameController::instance->gameWinOver) Shoot();
}
