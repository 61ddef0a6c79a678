#include "enemies/DroppingBot.h"

#include "gameplay/GameController.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"

using namespace platform;

void DroppingBot::OnEnable() {
    mainGo->SetActive(false);
    transform().SetLocalPosition({x, yStart, z});
    OnActivated();
    StartRoutine(BotBehaviour());
}

// The spot is read again after the first wait: the spawner sets it once the activation is over.
Routine DroppingBot::BotBehaviour() {
    BeforeDrop();
    co_await WaitSeconds(0.1);
    transform().SetLocalPosition({x, yStart, z});
    mainGo->SetActive(true);
    float dropTimer = 0;
    do {
        dropTimer += Time::deltaTime;
        transform().SetLocalPosition({x, Mathf::Lerp(yStart, kGroundHeight, dropTimer / dropSeconds_), z});
        co_await NextFrame{};
    } while (dropTimer <= dropSeconds_);
    transform().SetLocalPosition({x, kGroundHeight, z});
    co_await AfterLanding();  // its first steps run at once, in this frame
}

void DroppingBot::FacePlayer() {
    transform().LookAt(player->position());
    transform().SetLocalRotation(Quaternion::Euler(0, transform().localEulerAngles().y, 0));
}

void DroppingBot::Play(std::size_t clip) {
    audioSource->clip = audioClips.at(clip);
    audioSource->Play();
}

// The timer runs on after the game's end, so a shot is only held back, never saved up.
void DroppingGun::Update() {
    if (!canShoot) return;
    timer += Time::deltaTime;
    if (timer < firerate) return;
    timer = 0;
    if (!GameController::instance->gameWinOver) Shoot();
}
