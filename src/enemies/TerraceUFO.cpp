/*
 * Runs the saucer on two independent tracks: Update keeps turning it toward the player, while the
 * BotBehaviour routine teleports, shows, fires and hides it, then starts itself again. Hiding
 * switches off only the model, not the saucer's own object, so both tracks go on while nothing is
 * visible.
 */
#include "enemies/TerraceUFO.h"

#include "enemies/RoboAttack.h"
#include "gameplay/GameController.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"
#include "platform/time/Time.h"

using namespace platform;

void TerraceUFO::OnEnable() {
    player = GameController::instance->player;
    // The saucer may have been deactivated while visible, and each cycle has to begin hidden.
    model->SetActive(false);
    StartRoutine(BotBehaviour());
}

void TerraceUFO::Update() {
    const Quaternion look = Quaternion::LookRotation(player->position() - transform().position());
    // A frame of 0.02 s closes 1% of the remaining angle, so the saucer lags behind a moving
    // player.
    transform().SetRotation(Quaternion::Slerp(transform().rotation(), look, Time::deltaTime * 0.5f));
}

// One cycle: 2 s hidden, 0.4 s flicker, 2 s hovering, three arcs over 2 s, 2 s lingering, 0.4 s flicker.
Routine TerraceUFO::BotBehaviour() {
    co_await WaitSeconds(2);
    Teleport();
    // Teleport has already shown the model, so the flicker starts by hiding it and ends with it
    // visible.
    for (bool shown : {false, true, false, true}) {  // flicker in
        co_await WaitSeconds(0.1);
        model->SetActive(shown);
    }
    co_await WaitSeconds(1);
    // Replaces the clip without playing it. The teleport sound has had 1.4 s by now: 0.4 s of
    // flicker and the 1 s wait.
    audioSource->clip = audioClips.at(1);
    co_await WaitSeconds(1);
    Attack();
    co_await WaitSeconds(1);
    Attack();
    co_await WaitSeconds(1);
    Attack();
    co_await WaitSeconds(2);
    audioSource->clip = audioClips.at(0);
    audioSource->Play();
    model->SetActive(false);
    for (bool shown : {true, false, true, false}) {  // flicker out
        co_await WaitSeconds(0.1);
        model->SetActive(shown);
    }
    StartRoutine(BotBehaviour());
}

void TerraceUFO::Teleport() {
    audioSource->clip = audioClips.at(0);
    audioSource->Play();
    const float px = Random::Range(minX, maxX);
    const float py = Random::Range(minY, maxY);
    const float pz = Random::Range(minZ, maxZ);
    // The jump comes before the model is shown, so the move itself is not seen.
    transform().SetPosition({px, py, pz});
    model->SetActive(true);
}

void TerraceUFO::Attack() { Ref<RoboAttack>(GetComponent<RoboAttack>())->Attack(); }
