#include "enemies/Turret.h"

#include "enemies/Missile.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Animator.h"

using namespace platform;

namespace {
constexpr float kDropSeconds = 0.2f;
}  // namespace

void Turret::OnEnable() {
    HideAtTop();
    canShoot = false;
    StartRoutine(BotBehaviour());
}

Routine Turret::BotBehaviour() {
    audioSource->clip = audioClips.at(0);
    audioSource->Play();
    co_await WaitSeconds(0.1);
    ShowAtTop();
    float dropTimer = 0;
    do {
        DropStep(dropTimer, kDropSeconds);
        co_await NextFrame{};
    } while (dropTimer <= kDropSeconds);
    Land();
    FacePlayer();
    anim->SetTrigger("Open");
    audioSource->clip = audioClips.at(1);
    audioSource->Play();
    co_await WaitSeconds(1);
    audioSource->clip = audioClips.at(2);
    canShoot = true;
}

void Turret::Shoot() {
    anim->SetTrigger("Shoot");
    audioSource->Play();
    Missile::Launch("Shell", gunEnd->transform().position(), player, damage);
}
