#include "enemies/MechBot.h"

#include "enemies/Missile.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"

using namespace platform;

namespace {
constexpr float kDropSeconds = 0.2f;
constexpr float kCrackHeight = -23.5f;  // just above the ground, so the decal is not hidden in it
}  // namespace

void MechBot::OnEnable() {
    HideAtTop();
    canShoot = false;
    StartRoutine(BotBehaviour());
}

Routine MechBot::BotBehaviour() {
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
    CrackGround();
    co_await WaitSeconds(0.5);
    FacePlayer();
    audioSource->clip = audioClips.at(1);
    audioSource->Play();
    co_await WaitSeconds(0.5);
    audioSource->clip = audioClips.at(2);
    canShoot = true;
}

void MechBot::CrackGround() {
    if (!crack) return;
    GameObject* decal = Instantiate(crack, transform().position(), Quaternion::identity());
    decal->transform().SetLocalRotation(Quaternion::Euler(-90, 0, 0));  // flat on the ground
    decal->transform().SetPosition({x, kCrackHeight, z});
}

void MechBot::Shoot() {
    audioSource->Play();
    const auto muzzle = static_cast<std::size_t>(Random::Range(0, static_cast<int>(gunEnds.size())));
    Missile::Launch("Missile", gunEnds.at(muzzle)->transform().position(), player, damage);
}
