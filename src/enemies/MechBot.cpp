/*
 * Gives the dropping gun its landing and its shot: the bot cracks the ground, turns to the player,
 * and after two half-second waits sets canShoot, which lets DroppingGun::Update call Shoot.
 */
#include "enemies/MechBot.h"

#include "enemies/Missile.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"

using namespace platform;

namespace {
constexpr float kCrackHeight = -23.5f;  // just above the ground, so the decal is not hidden in it
}  // namespace

Routine MechBot::AfterLanding() {
    CrackGround();
    co_await WaitSeconds(0.5);
    FacePlayer();
    Play(1);
    co_await WaitSeconds(0.5);
    // Shoot only calls Play, so the shot's clip must be in place before canShoot is set.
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
