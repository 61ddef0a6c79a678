/*
 * Supplies the turret's own landing steps and its shot; AfterLanding prepares the sound and the
 * permission that Shoot relies on.
 */
#include "enemies/Turret.h"

#include "enemies/Missile.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Animator.h"

using namespace platform;

Routine Turret::AfterLanding() {
    FacePlayer();
    anim->SetTrigger("Open");
    Play(1);
    co_await WaitSeconds(1);
    // Shoot plays whatever clip is set, so the shot sound must be in place before canShoot allows
    // firing.
    audioSource->clip = audioClips.at(2);
    canShoot = true;
}

void Turret::Shoot() {
    anim->SetTrigger("Shoot");
    audioSource->Play();
    Missile::Launch("Shell", gunEnd->transform().position(), player, damage);
}
